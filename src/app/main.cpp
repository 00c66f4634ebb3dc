// Program entry.
#include <windows.h>
#include <commctrl.h>

#include "ui/mainForm.h"
#include "win/ErrorBox.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        ui::TfrmMain main;
        main.show(showCommand);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
    return 0;
}
