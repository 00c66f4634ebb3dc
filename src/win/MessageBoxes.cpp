#include "win/MessageBoxes.h"

#include <commctrl.h>

#include "win/Layout.h"
#include "win/ScopeExit.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

HWND mainWindow = nullptr;

// What the box being opened on this thread needs once it exists.
struct PendingBox {
    UniqueHook hook;
    HWND over = nullptr;
    bool escapeAnswersNo = false;
};
thread_local PendingBox pending;

constexpr UINT_PTR YesNoSubclassId = 1;

LRESULT CALLBACK answerNoOnCancel(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(box, answerNoOnCancel, YesNoSubclassId);
    if (auto button = YesNoButtonFor(message, wParam)) {
        ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(*button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(box, *button)));
        return 0;
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

// The close box of a Yes/No box is disabled by the system; it answers No here.
void enableCloseBox(HWND box) {
    HMENU menu = ::GetSystemMenu(box, FALSE);
    if (!menu || ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED) == -1) {
        ::GetSystemMenu(box, TRUE);  // the item was taken out: back to the standard menu
    }
}

// The box is set up when it is first activated, before it is painted.
LRESULT CALLBACK setUpBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        ::GetClassNameW(box, className, 16);
        if (wcscmp(className, L"#32770") == 0) {
            // One box only: the hook goes before anything else can open a window.
            const HWND over = pending.over;
            const bool escapeAnswersNo = pending.escapeAnswersNo;
            pending = {};
            CenterOver(box, over);
            if (escapeAnswersNo) {
                enableCloseBox(box);
                ::SetWindowSubclass(box, answerNoOnCancel, YesNoSubclassId, 0);
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        }
    }
    return ::CallNextHookEx(pending.hook.get(), code, wParam, lParam);
}

HWND visibleMainWindow() { return mainWindow && ::IsWindowVisible(mainWindow) ? mainWindow : nullptr; }

HWND ownerForBox() {
    if (HWND active = ::GetActiveWindow()) return active;
    return visibleMainWindow();
}

int showBox(HWND over, const std::wstring& text, const std::wstring& caption, UINT type, bool escapeAnswersNo) {
    pending = {};
    pending = {UniqueHook(::SetWindowsHookExW(WH_CBT, setUpBox, nullptr, ::GetCurrentThreadId())), over,
               escapeAnswersNo};
    // A box that never activated leaves its hook behind otherwise.
    auto unhook = ScopeExit([] { pending = {}; });
    HWND owner = ownerForBox();
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type | (owner ? 0u : MB_TASKMODAL));
}

}  // namespace

void SetMainWindow(HWND window) { mainWindow = window; }
HWND MainWindow() { return mainWindow; }

std::optional<int> YesNoButtonFor(UINT message, WPARAM wParam) {
    // Esc arrives as IDCANCEL from the dialog manager, the close box and
    // Alt+F4 as WM_CLOSE; the box has no Cancel button to take either.
    if (message == WM_CLOSE) return IDNO;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) return IDNO;
    return std::nullopt;
}

int ShowPlacedMessageBox(const std::wstring& text, const std::wstring& caption, UINT type) {
    return showBox(visibleMainWindow(), text, caption, type, false);
}

int ShowMessageBoxOver(HWND over, const std::wstring& text, const std::wstring& caption, UINT type) {
    return showBox(over, text, caption, type, false);
}

void ShowInformation(const std::wstring& message) {
    ShowPlacedMessageBox(message, L"Information", MB_OK | MB_ICONINFORMATION);
}

bool ConfirmYesNo(const std::wstring& title, const std::wstring& message) {
    return showBox(visibleMainWindow(), message, title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1, true) == IDYES;
}

}  // namespace win
