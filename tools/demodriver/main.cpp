// Drives the demo of scripts/run one step at a time, so that the script can
// take a screenshot between steps:
//   demodriver wait-main     wait for the main window
//   demodriver start-copy    press "Start Copy", wait for the copy options
//   demodriver confirm       press "&Copy", wait until the run window can be closed
//   demodriver close-run     close the run window
// Exit code 0 when the step's window came, 1 when it did not.

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

HWND findVisible(const wchar_t* className) {
    HWND window = ::FindWindowW(className, nullptr);
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

HWND waitFor(const wchar_t* className, int milliseconds = 15000) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (HWND window = findVisible(className)) return window;
        ::Sleep(50);
    }
    return nullptr;
}

const wchar_t* MainClass = L"Quorvane.Kestomar.MainWindow";
const wchar_t* OptionsClass = L"Quorvane.Kestomar.CopyOptions";
const wchar_t* RunClass = L"Quorvane.Kestomar.Processing";

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring step = argc > 1 ? argv[1] : L"";
    if (step == L"wait-main") return waitFor(MainClass) ? 0 : 1;
    if (step == L"start-copy") {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        ::PostMessageW(::GetDlgItem(main, IDOK), BM_CLICK, 0, 0);
        return waitFor(OptionsClass) ? 0 : 1;
    }
    if (step == L"confirm") {
        HWND options = waitFor(OptionsClass);
        if (!options) return 1;
        ::PostMessageW(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        HWND run = waitFor(RunClass);
        if (!run) return 1;
        for (int waited = 0; waited < 15000; waited += 50) {
            if (::IsWindowEnabled(::GetDlgItem(run, IDCANCEL))) return 0;
            ::Sleep(50);
        }
        return 1;
    }
    if (step == L"close-run") {
        HWND run = waitFor(RunClass);
        if (!run) return 1;
        ::PostMessageW(::GetDlgItem(run, IDCANCEL), BM_CLICK, 0, 0);
        return 0;
    }
    fwprintf(stderr, L"usage: demodriver wait-main | start-copy | confirm | close-run\n");
    return 2;
}
