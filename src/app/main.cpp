// Program entry: the single-instance check, then the main window and its loop.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppSingleInstance.h"
#include "app/UnattendedRun.h"
#include "app/WatcherStart.h"
#include "core/Trace.h"
#include "ui/mainForm.h"
#include "win/Dialog.h"
#include "win/ErrorBox.h"
#include "win/NamedMutex.h"
#include "win/Shell.h"
#include "win/Trace.h"
#include "win/UniqueHandle.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Failures that end a worker of the core in silence leave their line in the trace.
    core::SetTraceSink(win::Trace);
    // A copy asked for by a script makes no window and leaves the instances alone.
    if (const std::optional<int> unattended = app::RunUnattendedIfAsked()) return *unattended;
    // The watcher runs beside the instance and never becomes it.
    if (const std::optional<int> watched = app::RunWatcherIfAsked()) return *watched;
    // Before anything is created: a second start only hands over and ends.
    // Starts at the same moment take turns from here until one of them has a
    // main window that the others can find.
    const std::vector<std::wstring> arguments = app::StartArguments();
    std::optional<win::NamedMutexLock> startLock = app::SettleStart(arguments);
    if (!startLock) return 0;
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        ui::TfrmMain main(arguments);
        // Once its window exists, the starts waiting for it find it and hand
        // over: they need not wait while a box at start-up waits for the user.
        startLock->release();
        main.start();
        main.show(showCommand);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
            win::PumpMessage(msg, main.hwnd(), main.hwnd(), main.accelerators());
    } catch (const std::exception& error) {
        // A start that could not make its window must not hold the others
        // back while the box waits for the user.
        startLock->release();
        win::ShowApplicationError(error);
    }
    return 0;
}
