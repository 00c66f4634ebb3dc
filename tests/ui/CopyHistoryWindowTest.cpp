// The copy history window from the keyboard: the list has the focus on the
// newest run, Ctrl+C there puts the runs on the clipboard as tab-separated
// text, and Esc closes the window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "shared/ClipboardText.h"
#include "shared/WaitUntil.h"
#include "ui/historyForm.h"

namespace {

using namespace std::chrono_literals;

void setControlKey(bool down) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

core::CopyHistoryEntry runAt(std::int64_t startedAt, const wchar_t* operation) {
    core::CopyHistoryEntry entry;
    entry.run.project = L"C:\\Projects\\photos.vlpj";
    entry.run.startedAt = startedAt;
    entry.run.operation = operation;
    entry.run.ended = true;
    entry.run.endedAt = startedAt + 60;
    return entry;
}

TEST(CopyHistoryWindow, CtrlCInTheListCopiesTheRunsAndEscCloses) {
    ui::TfrmCopyHistory history;
    history.ProjectPath = L"C:\\Projects\\photos.vlpj";
    history.Runs = {runAt(1797552600, L"Test"), runAt(1797552000, L"Copy")};
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    HWND shown = nullptr;
    std::wstring caption, copied;
    LRESULT count = -1;
    std::thread keys([&] {
        testshared::WaitUntil([&] {
            HWND found = ::FindWindowW(ui::HistoryWindowClassName, nullptr);
            if (found && ::IsWindowVisible(found)) shown = found;
            return shown != nullptr;
        });
        if (!shown) return;
        HWND list = ::GetDlgItem(shown, ui::HistoryIds::Runs);
        testshared::WaitUntil([&] { return ::GetFocus() == list || ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0; });
        wchar_t text[256] = {};
        ::GetWindowTextW(::GetDlgItem(shown, ui::HistoryIds::Caption), text, 256);
        caption = text;
        count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        // The key goes through the window's own loop, as a typed one does;
        // the window's thread holds Ctrl down.
        ::PostMessageW(list, WM_KEYDOWN, 'C', 0);
        testshared::WaitUntil([&] { return !(copied = testshared::ClipboardText()).empty(); });
        ::PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    setControlKey(true);
    history.showModal(nullptr);
    setControlKey(false);
    keys.join();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(::IsWindow(shown));
    EXPECT_EQ(caption, L"Runs of photos.vlpj, newest first");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(copied, history.tabText());
    EXPECT_NE(copied.find(L"\tTest\t"), std::wstring::npos);
    EXPECT_LT(copied.find(L"\tTest\t"), copied.find(L"\tCopy\t"));
}

}  // namespace
