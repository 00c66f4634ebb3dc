/*
 * Fills a movable global block with the text before it opens the clipboard, so a failed allocation
 * leaves what the clipboard holds untouched.
 */
#include "win/Clipboard.h"

#include <cstring>

#include "win/Result.h"
#include "win/ScopeExit.h"
#include "win/UniqueHandle.h"

namespace win {

void SetClipboardText(HWND owner, const std::wstring& text) {
    // Counts the terminating null too: "abc" takes 4 units, 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueHGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    ThrowLastErrorIf(!memory, L"GlobalAlloc");
    void* target = ::GlobalLock(memory.get());
    ThrowLastErrorIf(!target, L"GlobalLock");
    std::memcpy(target, text.c_str(), bytes);
    ::GlobalUnlock(memory.get());
    ThrowLastErrorIf(!::OpenClipboard(owner), L"OpenClipboard");
    // Closes the clipboard on every way out, a raised error included.
    auto close = ScopeExit([] { ::CloseClipboard(); });
    ThrowLastErrorIf(!::EmptyClipboard(), L"EmptyClipboard");
    ThrowLastErrorIf(!::SetClipboardData(CF_UNICODETEXT, memory.get()), L"SetClipboardData");
    // The clipboard owns the memory from now on.
    (void)memory.release();
}

}  // namespace win
