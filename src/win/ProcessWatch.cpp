/*
 * Waits until no other process runs a given executable, and tells whether one runs now. Both
 * questions go through one search: a snapshot of the system's processes, narrowed by file name and
 * then by full image path, which yields open handles. The wait repeats that search after each
 * round, because another copy can start while the earlier ones are waited for.
 */
#include "win/ProcessWatch.h"

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

#include "win/UniqueHandle.h"

namespace win {
namespace {

// SYNCHRONIZE is what the waits need; the query right serves the exit code and the image path.
constexpr DWORD WatchAccess = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION;

std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring FullPath(const std::wstring& path) {
    wchar_t full[32768];
    const DWORD length = ::GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    // A result of 32768 or more is the size needed, not a length written, so the path is then used
    // as given.
    return length > 0 && length < 32768 ? std::wstring(full, length) : path;
}

// Open handles to the running processes of the executable, but this one.
std::vector<UniqueKernelHandle> ProcessesOf(const std::wstring& executable) {
    std::vector<UniqueKernelHandle> found;
    const UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return found;
    const std::wstring name = FileNameOf(executable);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in first.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        // The snapshot names the file only: the full image path decides.
        if (entry.th32ProcessID == ::GetCurrentProcessId() || ::lstrcmpiW(entry.szExeFile, name.c_str()) != 0) continue;
        UniqueKernelHandle process(::OpenProcess(WatchAccess, FALSE, entry.th32ProcessID));
        if (!process) continue;
        wchar_t image[32768];
        DWORD length = 32768;
        // Only a path that was read and differs rules a process out: one whose path cannot be read
        // counts as running the executable.
        if (::QueryFullProcessImageNameW(process.get(), 0, image, &length) &&
            ::CompareStringOrdinal(image, static_cast<int>(length), executable.c_str(),
                                   static_cast<int>(executable.size()), TRUE) != CSTR_EQUAL)
            continue;
        found.push_back(std::move(process));
    }
    return found;
}

}  // namespace

UniqueKernelHandle OpenForWatching(std::uint32_t processId) {
    return UniqueKernelHandle(processId ? ::OpenProcess(WatchAccess, FALSE, processId) : nullptr);
}

ProgramEnd WaitForProgramToEnd(UniqueKernelHandle started, const std::wstring& executable) {
    ProgramEnd end;
    if (started) {
        ::WaitForSingleObject(started.get(), INFINITE);
        DWORD code = 0;
        // Read only after the wait: a process still running would report STILL_ACTIVE (259) as its
        // code.
        if (::GetExitCodeProcess(started.get(), &code)) end.exitCode = code;
    }
    const std::wstring image = FullPath(executable);
    for (;;) {
        std::vector<UniqueKernelHandle> running = ProcessesOf(image);
        if (running.empty()) break;
        for (const UniqueKernelHandle& process : running) ::WaitForSingleObject(process.get(), INFINITE);
    }
    return end;
}

bool ProgramIsRunning(const std::wstring& executable) { return !ProcessesOf(FullPath(executable)).empty(); }

}  // namespace win
