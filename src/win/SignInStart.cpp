/*
 * Keeps the watcher's start as one value of the Run key, whose presence alone means on, and
 * launches programs directly.
 */
#include "win/SignInStart.h"

#include <windows.h>

#include <vector>

#include "win/Registry.h"
#include "win/UniqueHandle.h"

namespace win {

bool WatcherStartsAtSignIn() noexcept {
    UniqueHKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return false;
    // Neither type nor data is asked for, so a value with any content counts.
    return ::RegQueryValueExW(key.get(), WatcherRunValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void SetWatcherStartAtSignIn(const std::wstring& commandLine) {
    WriteRegString(HKEY_CURRENT_USER, RunKey, WatcherRunValue, commandLine);
}

void RemoveWatcherStartAtSignIn() noexcept {
    UniqueHKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return;
    ::RegDeleteValueW(key.get(), WatcherRunValue);
}

bool StartProgram(const std::wstring& commandLine) noexcept {
    // CreateProcessW may write into the command line, so it gets a terminated copy of its own.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Closing both handles releases them without ending the program.
    const UniqueKernelHandle thread(process.hThread), started(process.hProcess);
    return true;
}

}  // namespace win
