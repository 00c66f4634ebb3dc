/*
 * Keeps a per-user registry list of files, one value for each path, with the maker's process ID
 * and the tool's name as its text. NotedListFiles reads the entries into a vector, and
 * RemoveListFilesLeftBehind passes those whose maker and tool have both ended to ForgetListFile.
 * C++ exceptions are caught inside the functions that work on the list, so callers need no
 * handler.
 */
#include "win/ListFiles.h"

#include <windows.h>

#include <cwchar>

#include "win/FileSystem.h"
#include "win/ProcessWatch.h"
#include "win/Trace.h"
#include "win/Settings.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

const std::wstring ListFilesKey = std::wstring(SettingsKey) + L"\\" + ListFilesSubkey;

// The process is this one or still runs (a reused ID keeps a file longer, never shorter).
bool IsRunning(unsigned long processId) {
    if (processId == ::GetCurrentProcessId()) return true;
    const UniqueKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    // A process handle becomes signaled when the process ends, so a zero wait that times out means
    // it still runs.
    return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

}  // namespace

void NoteListFile(const std::wstring& path, const std::wstring& tool) noexcept {
    if (path.empty()) return;
    try {
        // Noting a path again replaces its value, so a tool can be added later: "4711|" becomes
        // "4711|tool.exe".
        const std::wstring text = std::to_wstring(::GetCurrentProcessId()) + L"|" + tool;
        UniqueHKey key;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, ListFilesKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              key.put(), nullptr) != ERROR_SUCCESS)
            return;
        ::RegSetValueExW(key.get(), path.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    } catch (...) {
        TraceCaught(L"Noting a list file");
    }
}

void ForgetListFile(const std::wstring& path) noexcept {
    if (path.empty()) return;
    try {
        // A file that is already gone skips the deletion but still loses its note.
        if (FileExists(path)) RemoveFile(path);
    } catch (...) {
        return;  // kept noted: a later start tries again
    }
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, ListFilesKey.c_str(), path.c_str());
}

std::vector<NotedListFile> NotedListFiles() noexcept {
    std::vector<NotedListFile> files;
    try {
        UniqueHKey key;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, ListFilesKey.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
            return files;
        std::wstring name(32768, L'\0');
        std::wstring data(32768, L'\0');
        for (DWORD i = 0;; ++i) {
            // RegEnumValueW overwrites both lengths with what it returned, so they go back to the
            // full buffer sizes each round; otherwise a longer entry after a short one would not
            // fit.
            auto nameLength = static_cast<DWORD>(name.size());
            auto dataSize = static_cast<DWORD>(data.size() * sizeof(wchar_t));
            DWORD type = 0;
            const LSTATUS status = ::RegEnumValueW(key.get(), i, name.data(), &nameLength, nullptr, &type,
                                                   reinterpret_cast<BYTE*>(data.data()), &dataSize);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS || type != REG_SZ) continue;
            std::wstring text(data.data(), dataSize / sizeof(wchar_t));
            while (!text.empty() && text.back() == L'\0') text.pop_back();
            const std::size_t bar = text.find(L'|');
            if (bar == std::wstring::npos) continue;
            // The number ends at the bar: "4711|tool.exe" gives maker 4711 and tool "tool.exe",
            // and "4711|" gives an empty tool.
            files.push_back({name.substr(0, nameLength), std::wcstoul(text.c_str(), nullptr, 10), text.substr(bar + 1)});
        }
    } catch (...) {
        TraceCaught(L"Reading the noted list files");
    }
    return files;
}

void RemoveListFilesLeftBehind(const std::vector<NotedListFile>& files) noexcept {
    try {
        // The loop runs over a copy of the list, so deleting values here cannot shift the indexes
        // of a running enumeration.
        for (const NotedListFile& file : files)
            if (!IsRunning(file.maker) && (file.tool.empty() || !ProgramIsRunning(file.tool))) ForgetListFile(file.path);
    } catch (...) {
        TraceCaught(L"Removing the list files left behind");
    }
}

}  // namespace win
