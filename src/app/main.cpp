// Program entry: the single-instance check, then the main window and its loop.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ui/mainForm.h"
#include "win/Dialog.h"
#include "win/ErrorBox.h"
#include "win/UniqueHandle.h"

namespace {

// The process's arguments as the platform splits them, without the program's path.
std::vector<std::wstring> commandLineArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
    ::LocalFree(argv);
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        ui::TfrmMain main(commandLineArguments());
        main.show(showCommand);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            win::PumpMessage(msg, main.hwnd(), main.hwnd(), main.accelerators());
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
    return 0;
}
