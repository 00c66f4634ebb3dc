/*
 * Starts programs from outside and gathers what they leave: exit codes, printed lines, log lines
 * and window classes. A batch run drains a pipe while cmd works. A watched run starts suspended,
 * so that the window hook is in place before its first instruction, and then pumps this thread's
 * messages, through which the hook reports. A run under way shares a new console with the test, so
 * it can be interrupted while its log is polled. The hook writes through one global pointer, so
 * watched runs cannot overlap.
 */
#include "support/Unattended.h"

#include <chrono>

namespace e2e {
namespace {

// Closes its handle at the end of the scope, also when a HarnessError passes through. Code that
// closes the handle earlier must null the field, or it would be closed twice.
struct OwnedHandle {
    HANDLE handle = nullptr;
    ~OwnedHandle() {
        if (handle && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

// The hook's findings: the hook procedure is a plain function.
std::vector<std::wstring>* WindowsSeen = nullptr;

// The event also comes for carets, controls' items and other parts; just those for a window itself
// are recorded. Child windows are windows too, so their classes appear in the list.
void CALLBACK OnWindowCreated(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !WindowsSeen) return;
    wchar_t name[256] = {};
    // The call arrives after the creation, when a short-lived window may already be destroyed; it
    // still gets an entry, so the list shows that it existed.
    if (!::GetClassNameW(window, name, 256)) wcscpy_s(name, L"(gone)");
    WindowsSeen->push_back(name);
}

// Answers messages of this thread (the hook's calls come as messages) until
// the process has ended or the time is up (false then), or, when asked, it
// has made a window.
bool pumpUntilEnded(HANDLE process, Timeout timeout, bool stopAtFirstWindow) {
    // A fixed end time, so that a steady flow of messages waking the loop cannot stretch the
    // timeout.
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        // False here and false for a timeout look the same; the caller tells them apart by whether
        // WindowsSeen has entries.
        if (stopAtFirstWindow && WindowsSeen && !WindowsSeen->empty()) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The process ending gives WAIT_OBJECT_0, a new message WAIT_OBJECT_0 + 1. The latter,
        // like a timeout, goes round again to dispatch and to check the time.
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &process, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
    }
    // The last creations may still wait in the queue.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    return true;
}

// TRUE marks the event as handled, which keeps the default handler from ending the test process.
BOOL WINAPI IgnoreControl(DWORD) { return TRUE; }

}  // namespace

ConsoleRun runBatch(const std::filesystem::path& batch, Timeout timeout) {
    // Both pipe ends are created inheritable because cmd needs the write end; the read end is then
    // taken out of inheritance again.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    OwnedHandle read, write;
    if (!::CreatePipe(&read.handle, &write.handle, &inherit, 0)) throw HarnessError(lastErrorText(L"CreatePipe"));
    ::SetHandleInformation(read.handle, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write.handle;
    startup.hStdError = write.handle;
    startup.hStdInput = nullptr;
    // CreateProcessW may write into its command line, so this must be a modifiable string of its
    // own.
    std::wstring commandLine = L"cmd.exe /c \"" + batch.wstring() + L"\"";
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &info))
        throw HarnessError(lastErrorText(L"Cannot start " + commandLine));
    OwnedHandle process{info.hProcess}, thread{info.hThread};
    ::CloseHandle(write.handle);
    // Closed already, so the destructor must find nothing to close.
    write.handle = nullptr;
    // Read while cmd runs, and what is left once it has ended: a process
    // that inherited the pipe (the console's host) may keep it open longer.
    std::string bytes;
    // ReadFile would block on an empty pipe, and the timeout would then never be checked, so it is
    // called just when bytes are known to wait.
    const auto readWaiting = [&] {
        DWORD waiting = 0;
        while (::PeekNamedPipe(read.handle, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!::ReadFile(read.handle, buffer, sizeof(buffer), &got, nullptr) || got == 0) break;
            bytes.append(buffer, got);
        }
    };
    const auto until = std::chrono::steady_clock::now() + timeout;
    // The pipe is emptied about every 20 ms: a cmd whose output filled it would wait for a reader
    // and never end.
    while (::WaitForSingleObject(process.handle, 20) == WAIT_TIMEOUT) {
        readWaiting();
        if (std::chrono::steady_clock::now() > until) throw HarnessError(L"cmd did not end");
    }
    readWaiting();
    ConsoleRun run;
    ::GetExitCodeProcess(process.handle, &run.exitCode);
    // Untimed reading keeps a last line that has no CR LF.
    run.output = textLines(bytes, false);
    return run;
}

WatchedRun runWatched(const std::vector<std::wstring>& arguments, Timeout timeout, bool stopAtFirstWindow) {
    const std::filesystem::path executable = kestomarPath();
    std::wstring commandLine = buildCommandLine(executable, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                          nullptr, &startup, &info))
        throw HarnessError(lastErrorText(L"Cannot start " + commandLine));
    OwnedHandle process{info.hProcess}, thread{info.hThread};
    WatchedRun run;
    run.pid = info.dwProcessId;
    // Set before the hook exists and cleared before returning, since it points into a local. No
    // locking is needed: the calls come on this thread, while it pumps.
    WindowsSeen = &run.windows;
    HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, &OnWindowCreated,
                                           info.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    ::ResumeThread(info.hThread);
    const bool ended = pumpUntilEnded(process.handle, timeout, stopAtFirstWindow);
    if (hook) ::UnhookWinEvent(hook);
    WindowsSeen = nullptr;
    // The forced end gives exit code 1. Without the wait the code read next could still be that of
    // a running process.
    if (!ended) {
        ::TerminateProcess(process.handle, 1);
        ::WaitForSingleObject(process.handle, 5000);
    }
    ::GetExitCodeProcess(process.handle, &run.exitCode);
    if (!hook) throw HarnessError(lastErrorText(L"SetWinEventHook"));
    // With stopAtFirstWindow a run that made no window in time is returned as well, ended and with
    // an empty list, so callers must look at the windows.
    if (!ended && !stopAtFirstWindow) throw HarnessError(L"The run did not end in time");
    return run;
}

// The console must exist before the process starts, as the child takes over its parent's console.
ConsoleRunUnderWay::ConsoleRunUnderWay(const std::vector<std::wstring>& arguments) {
    // A console of the test's own, for the run to attach to as to cmd's;
    // the one Wine gives a program started from a terminal takes no events.
    ::FreeConsole();
    if (!::AllocConsole()) throw HarnessError(lastErrorText(L"AllocConsole"));
    // The test's own process ignores the Ctrl+Break meant for the run.
    ::SetConsoleCtrlHandler(&IgnoreControl, TRUE);
    const std::filesystem::path executable = kestomarPath();
    std::wstring commandLine = buildCommandLine(executable, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The new group's ID is the process ID, which lets interrupt() address this run by pid_.
    if (!::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP,
                          nullptr, nullptr, &startup, &info))
        throw HarnessError(lastErrorText(L"Cannot start " + commandLine));
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
}

// A run still going is ended here, so a failed test leaves none behind. TerminateProcess returns
// before the process is gone, hence the wait.
ConsoleRunUnderWay::~ConsoleRunUnderWay() {
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, 5000);
    }
    ::CloseHandle(process_);
}

std::vector<std::wstring> ConsoleRunUnderWay::waitForLine(const std::wstring& start, Timeout timeout) const {
    std::vector<std::wstring> log;
    // The log may not exist yet, so an empty path just means another try. Each try reads the whole
    // file anew, and the lines returned are those of the try that found the match.
    require([&] {
        const std::filesystem::path file = runLogOf(pid_);
        if (file.empty()) return false;
        log = readRunLog(file);
        for (const std::wstring& line : log)
            if (line.starts_with(start)) return true;
        return false;
    },
            L"the run's log line " + start, timeout);
    return log;
}

void ConsoleRunUnderWay::interrupt() const {
    if (::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pid_)) return;
    // Wine 8 refuses the event (ERROR_INVALID_HANDLE), also in a console of
    // the process's own: Ctrl+C as typed into the console's input instead,
    // which the console turns into the event for every process on it.
    const std::wstring first = lastErrorText(L"GenerateConsoleCtrlEvent");
    // CONIN$ opens the console's own input even when standard input is redirected.
    HANDLE input = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) throw HarnessError(first + L"; " + lastErrorText(L"CONIN$"));
    INPUT_RECORD keys[2]{};
    // The first record presses the key, the second releases it; 3 is the character Ctrl+C
    // produces.
    for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        keys[i].Event.KeyEvent.bKeyDown = i == 0;
        keys[i].Event.KeyEvent.wRepeatCount = 1;
        keys[i].Event.KeyEvent.wVirtualKeyCode = 'C';
        keys[i].Event.KeyEvent.uChar.UnicodeChar = 3;
        keys[i].Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    DWORD written = 0;
    const BOOL ok = ::WriteConsoleInputW(input, keys, 2, &written);
    // Taken before CloseHandle, which could replace the last error.
    const std::wstring why = lastErrorText(L"WriteConsoleInputW");
    ::CloseHandle(input);
    if (!ok) throw HarnessError(first + L"; " + why);
}

// Running out of time throws but does not end the process; the destructor does that.
DWORD ConsoleRunUnderWay::waitForExit(Timeout timeout) const {
    if (::WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        throw HarnessError(L"The run did not end");
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code;
}

}  // namespace e2e
