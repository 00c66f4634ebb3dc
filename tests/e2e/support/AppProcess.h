#pragma once
// A program under test, started in its own process as a user would start it.
// The destructor ends a process that is still running, so a failed test never
// leaves one behind to disturb the next.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Wait.h"

namespace e2e {

struct LaunchOptions {
    std::vector<std::wstring> arguments;     // quoted as CommandLineToArgvW splits them back
    std::filesystem::path workingDirectory;  // empty: the test's own
    std::filesystem::path executable;        // empty: Kestomar.exe beside the test executable
};

class AppProcess {
public:
    // Starts the program and returns at once, with no window awaited: for a
    // second instance that must end by itself, or a box shown before the window.
    static AppProcess launch(const LaunchOptions& options);

    // Starts Kestomar and waits for its main window; throws when it never comes.
    static AppProcess start(std::vector<std::wstring> arguments = {},
                            std::filesystem::path workingDirectory = {}, Timeout timeout = DefaultTimeout);

    AppProcess(AppProcess&& other) noexcept;
    AppProcess& operator=(AppProcess&&) = delete;
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;
    ~AppProcess();

    // The process's visible top-level window of Kestomar's main-window class.
    HWND waitForMainWindow(Timeout timeout = DefaultTimeout);
    HWND mainWindow() const;  // the one found by start or waitForMainWindow; throws before

    DWORD pid() const noexcept { return pid_; }
    HANDLE handle() const noexcept { return process_; }
    bool isRunning() const;

    // The exit code; throws when the process is still running after the time-out.
    DWORD waitForExit(Timeout timeout = DefaultTimeout);

    // Ends the process at once and waits for it to be gone.
    void kill();

private:
    AppProcess(HANDLE process, DWORD pid) : process_(process), pid_(pid) {}

    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    HWND mainWindow_ = nullptr;
};

// Kestomar.exe in the folder of the running test executable.
std::filesystem::path kestomarPath();
std::filesystem::path testExecutableFolder();

// "program" arg1 arg2 ..., each quoted so that CommandLineToArgvW returns it unchanged.
std::wstring buildCommandLine(const std::filesystem::path& program, const std::vector<std::wstring>& arguments);
std::wstring quoteArgument(const std::wstring& argument);

// Visible top-level windows of a process, optionally only those of a window class.
std::vector<HWND> topLevelWindows(DWORD pid, const wchar_t* className = nullptr);
// The first of them of that class, waited for; found by class, so that no
// message goes to windows that may be closing meanwhile.
HWND waitForTopLevelWindow(DWORD pid, const wchar_t* className);

}  // namespace e2e
