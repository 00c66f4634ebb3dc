// Program entry: the single-instance check, then the main window and its loop.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/AppSingleInstance.h"
#include "ui/mainForm.h"
#include "win/Dialog.h"
#include "win/ErrorBox.h"
#include "win/Shell.h"
#include "win/UniqueHandle.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Before anything is created: a second start only hands over and ends.
    if (!app::CheckSingleInstance()) return 0;
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        ui::TfrmMain main(win::CommandLineArguments());
        main.show(showCommand);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            win::PumpMessage(msg, main.hwnd(), main.hwnd(), main.accelerators());
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
    return 0;
}
