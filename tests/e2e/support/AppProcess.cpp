/*
 * Starts a program in its own process, finds its main window and makes sure the process is gone
 * when its owner is destroyed. A launch quotes the arguments into one command line and hands the
 * process handle to an AppProcess, which closes it in its destructor. The window lookups work by
 * process id and window class, and see visible top-level windows only. mainWindow() throws until
 * waitForMainWindow() has succeeded, which start() takes care of and launch() leaves to the
 * caller.
 */
#include "support/AppProcess.h"

#include <utility>

#include "shared/TopLevelWindows.h"
#include "support/Controls.h"
#include "ui/mainForm.h"

namespace e2e {

std::filesystem::path testExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut off and the returned length equals the buffer size, so
        // only a smaller length proves the path whole; otherwise the buffer doubles and the call
        // is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).parent_path();
}

std::filesystem::path kestomarPath() { return testExecutableFolder() / L"Kestomar.exe"; }

std::wstring quoteArgument(const std::wstring& argument) {
    // An empty argument must still be quoted, or it would vanish from the command line and shift
    // those after it.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    // Backslashes are literal except before a quote, where they pair up.
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Doubles the pending backslashes and adds one to escape the quote: two backslashes and a
        // quote come out as five backslashes and a quote. Before any other character the count is
        // unchanged.
        if (c == L'"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows, so trailing backslashes are doubled too; a single one would
    // otherwise escape that quote.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring buildCommandLine(const std::filesystem::path& program, const std::vector<std::wstring>& arguments) {
    // The program's own path follows different rules: no escapes, just quotes.
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const auto& argument : arguments) line += L" " + quoteArgument(argument);
    return line;
}

AppProcess AppProcess::launch(const LaunchOptions& options) {
    const auto executable = options.executable.empty() ? kestomarPath() : options.executable;
    if (!std::filesystem::exists(executable))
        throw HarnessError(L"Program to test not found: " + executable.wstring());
    // Not const, because CreateProcessW may write into the command line buffer.
    std::wstring commandLine = buildCommandLine(executable, options.arguments);
    const std::wstring directory = options.workingDirectory.wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          directory.empty() ? nullptr : directory.c_str(), &startup, &info))
        throw HarnessError(lastErrorText(L"Cannot start " + commandLine));
    ::CloseHandle(info.hThread);
    return AppProcess(info.hProcess, info.dwProcessId);
}

AppProcess AppProcess::start(std::vector<std::wstring> arguments, std::filesystem::path workingDirectory,
                             Timeout timeout) {
    AppProcess app = launch({std::move(arguments), std::move(workingDirectory), {}});
    // If this throws, the destructor of app ends the process just started.
    app.waitForMainWindow(timeout);
    return app;
}

// The null handle left in the source makes its destructor return at once, so the process is
// neither ended nor its handle closed twice.
AppProcess::AppProcess(AppProcess&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)), pid_(other.pid_), mainWindow_(other.mainWindow_) {}

AppProcess::~AppProcess() {
    if (!process_) return;
    // A program a test leaves running is ended as a log-off ends it, so that
    // its list file does not stay behind in the prefix's temporary folder.
    if (isRunning())
        for (HWND window : topLevelWindows(pid_, ui::InstanceWindowClassName))
            ::SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 2000, nullptr);
    kill();
    ::CloseHandle(process_);
}

HWND AppProcess::waitForMainWindow(Timeout timeout) {
    HWND found = nullptr;
    const bool came = waitFor(
        [&] {
            const auto windows = topLevelWindows(pid_, ui::InstanceWindowClassName);
            if (!windows.empty()) found = windows.front();
            // Also stops when the process has ended, so a crash at the start is reported with its
            // exit code instead of using up the time-out.
            return found || !isRunning();
        },
        timeout);
    if (!found) {
        if (!came) throw HarnessError(L"Main window did not appear within " + std::to_wstring(timeout.count()) + L" ms");
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        throw HarnessError(L"Program ended with exit code " + std::to_wstring(code) + L" before showing its main window");
    }
    mainWindow_ = found;
    return found;
}

HWND AppProcess::mainWindow() const {
    if (!mainWindow_) throw HarnessError("No main window known yet: call waitForMainWindow first");
    return mainWindow_;
}

// A process handle is signalled once the process ends; a zero time-out only polls it.
bool AppProcess::isRunning() const { return ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

DWORD AppProcess::waitForExit(Timeout timeout) {
    if (::WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        throw HarnessError(L"Process " + std::to_wstring(pid_) + L" still running after " +
                           std::to_wstring(timeout.count()) + L" ms");
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code;
}

void AppProcess::kill() {
    if (!isRunning()) return;
    ::TerminateProcess(process_, 0xDEAD);
    ::WaitForSingleObject(process_, 5000);
}

std::vector<HWND> topLevelWindows(DWORD pid, const wchar_t* className) {
    std::vector<HWND> found;
    for (const auto& [window, windowClass] : testshared::VisibleTopLevelWindows(pid))
        if (!className || windowClass == className) found.push_back(window);
    return found;
}

// The class name must not be null here, unlike in topLevelWindows, since it becomes part of the
// failure text.
HWND waitForTopLevelWindow(DWORD pid, const wchar_t* className) {
    HWND found = nullptr;
    require(
        [&] {
            const auto windows = topLevelWindows(pid, className);
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        std::wstring(L"a window of class ") + className);
    return found;
}

}  // namespace e2e
