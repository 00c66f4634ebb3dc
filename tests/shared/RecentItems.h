#pragma once
// The shell's Recent items: every project the program opens or saves gets a
// shortcut in the user's Recent folder. A test leaves none of its own behind.

#include <windows.h>

#include <set>
#include <string>

namespace testshared {

// %APPDATA%\Microsoft\Windows\Recent, where the shell keeps them; empty when
// the user has no roaming application-data folder.
inline std::wstring RecentFolder() {
    wchar_t appData[32768] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", appData, 32768);
    if (length == 0 || length >= 32768) return {};
    return std::wstring(appData, length) + L"\\Microsoft\\Windows\\Recent";
}

// Names of the shortcuts in the Recent folder matching a pattern ("*.lnk").
inline std::set<std::wstring> RecentShortcuts(const std::wstring& pattern = L"*.lnk") {
    std::set<std::wstring> names;
    const std::wstring folder = RecentFolder();
    if (folder.empty()) return names;
    WIN32_FIND_DATAW data;
    HANDLE search = ::FindFirstFileW((folder + L"\\" + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(data.cFileName);
    while (::FindNextFileW(search, &data));
    ::FindClose(search);
    return names;
}

// Removes, when it ends, the shortcuts that were not there when it began.
class RecentItemsCleanup {
public:
    RecentItemsCleanup() : before_(RecentShortcuts()) {}
    ~RecentItemsCleanup() {
        for (const std::wstring& name : RecentShortcuts())
            if (!before_.contains(name)) ::DeleteFileW((RecentFolder() + L"\\" + name).c_str());
    }
    RecentItemsCleanup(const RecentItemsCleanup&) = delete;
    RecentItemsCleanup& operator=(const RecentItemsCleanup&) = delete;

private:
    std::set<std::wstring> before_;
};

}  // namespace testshared
