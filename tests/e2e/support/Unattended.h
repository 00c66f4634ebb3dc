#pragma once
// Copies made from the command line ("Kestomar.exe /copy ..."), run from the
// outside as a script or the Task Scheduler runs them: started with no
// console, or through cmd to read what they print; their log file, found by
// the process that wrote it; the windows a process makes, seen through a
// hook on the creation of windows.

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/Wait.h"

namespace e2e {

// %LOCALAPPDATA%\Quorvane\Kestomar\Logs.
inline std::filesystem::path runLogFolder() {
    PWSTR local = nullptr;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) throw HarnessError("no LocalAppData");
    std::filesystem::path folder = std::filesystem::path(local) / L"Quorvane" / L"Kestomar" / L"Logs";
    ::CoTaskMemFree(local);
    return folder;
}

// The log file of the run of process `pid`; empty when there is none. An ID
// comes back for later processes: the newest file of it is the run's.
inline std::filesystem::path runLogOf(DWORD pid) {
    std::error_code ignored;
    const std::wstring end = L"-" + std::to_wstring(pid) + L".log";
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(runLogFolder(), ignored)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.starts_with(L"copy-") && name.ends_with(end) && name > newest.filename().wstring()) newest = entry.path();
    }
    return newest;
}

inline std::wstring fromUtf8(const std::string& bytes) {
    std::wstring text(bytes.size(), L'\0');
    text.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                               text.data(), static_cast<int>(text.size()))));
    return text;
}

// Lines of UTF-8 text ended by CR LF; with `timed`, each must start with its
// time ("2026-12-18 10:13:19  "), which is left out.
inline std::vector<std::wstring> textLines(const std::string& bytes, bool timed) {
    std::string text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    std::vector<std::wstring> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        // A line still being written is not read yet.
        if (end == std::string::npos && timed) break;
        if (end == std::string::npos) end = text.size();
        std::wstring line = fromUtf8(text.substr(from, end - from));
        if (timed) {
            const bool stamped = line.size() >= 21 && line[4] == L'-' && line[7] == L'-' && line[10] == L' ' &&
                                 line[13] == L':' && line[16] == L':' && line.substr(19, 2) == L"  ";
            if (!stamped) throw HarnessError(L"A log line without its time: " + line);
            line = line.substr(21);
        }
        lines.push_back(std::move(line));
        from = end + 2;
    }
    return lines;
}

// A process run to its end with every window it made seen.
struct WatchedRun {
    DWORD exitCode = 0;
    DWORD pid = 0;
    std::vector<std::wstring> windows;  // the classes of the windows it made, in order
};

// Starts Kestomar suspended, watches the creation of every window of its
// process from a hook of this thread, and lets it run to its end (or, with
// `stopAtFirstWindow`, ends it once it has made one).
WatchedRun runWatched(const std::vector<std::wstring>& arguments, Timeout timeout = 30s,
                      bool stopAtFirstWindow = false);

// A finished run: its exit code, its log file's lines without their times,
// and the windows it made.
struct UnattendedRun {
    DWORD exitCode = 0;
    std::vector<std::wstring> log;
    std::filesystem::path logFile;
    std::vector<std::wstring> windows;
};

inline std::vector<std::wstring> readRunLog(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return textLines(std::string(std::istreambuf_iterator<char>(in), {}), true);
}

// Runs Kestomar with the arguments, console-less as the Task Scheduler
// starts it, and waits for its end.
inline UnattendedRun runUnattended(const std::vector<std::wstring>& arguments, Timeout timeout = 30s) {
    const WatchedRun watched = runWatched(arguments, timeout);
    UnattendedRun run;
    run.exitCode = watched.exitCode;
    run.windows = watched.windows;
    run.logFile = runLogOf(watched.pid);
    if (!run.logFile.empty()) run.log = readRunLog(run.logFile);
    return run;
}

// What cmd printed for a batch file, and cmd's exit code.
struct ConsoleRun {
    DWORD exitCode = 0;
    std::vector<std::wstring> output;  // lines, times left in
};

// Runs `cmd /c <batch>` with its standard output into a pipe, read to its end.
ConsoleRun runBatch(const std::filesystem::path& batch, Timeout timeout = 30s);

// A run under way, started in a console this test shares, in a process group
// of its own (where Ctrl+C is off until the program turns it on).
class ConsoleRunUnderWay {
public:
    explicit ConsoleRunUnderWay(const std::vector<std::wstring>& arguments);
    ConsoleRunUnderWay(const ConsoleRunUnderWay&) = delete;
    ConsoleRunUnderWay& operator=(const ConsoleRunUnderWay&) = delete;
    ~ConsoleRunUnderWay();

    DWORD pid() const noexcept { return pid_; }
    // Waits until its log has a line starting so; the log's lines then.
    std::vector<std::wstring> waitForLine(const std::wstring& start, Timeout timeout = 30s) const;
    // Ctrl+Break to its group, else Ctrl+C typed into the console.
    void interrupt() const;
    bool running() const { return ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
    DWORD waitForExit(Timeout timeout = 30s) const;

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace e2e
