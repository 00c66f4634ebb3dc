/*
 * Turns this process into the drive watcher when its command line asks for it, and keeps it alive
 * on a message loop until WM_QUIT.
 */
#include "app/WatcherStart.h"

#include <windows.h>
#include <commctrl.h>

#include "core/CopyOffers.h"
#include "core/ProgramCommandLine.h"
#include "ui/DriveWatcher.h"
#include "win/ErrorBox.h"
#include "win/NamedMutex.h"
#include "win/Shell.h"
#include "win/UniqueHandle.h"

namespace app {

std::wstring WatcherLockName() { return WatcherLockNamePrefix + win::CurrentUserSid(); }

std::optional<int> RunWatcherIfAsked() {
    // Without arguments the first test settles it, and the command line is never split.
    if (!core::HasProgramArguments(::GetCommandLineW()) || !core::IsWatcherStart(win::CommandLineArguments()))
        return std::nullopt;
    // Held until this process ends; a watcher already running keeps it, and
    // this one ends at once.
    win::NamedMutexLock lock = win::NamedMutexLock::acquire(WatcherLockName(), 0);
    if (lock.state() != win::NamedMutexLock::State::Held) return 0;
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        // Declared after the COM guard, so the watcher is destroyed while COM is still
        // initialized.
        ui::DriveWatcher watcher;
        watcher.start();
        MSG msg;
        // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
    return 0;
}

}  // namespace app
