#pragma once
// The watcher's start at sign-in: a value of the user's Run key holding the
// program's path and the watch switch. The value is the setting itself, so
// the installer's uninstall removes it with the program, and the user can
// see it where Windows lists the programs that start at sign-in.

#include <string>

namespace win {

inline constexpr const wchar_t* RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* WatcherRunValue = L"Kestomar Drive Watcher";

// Whether the watcher starts at sign-in; false when the key cannot be read.
bool WatcherStartsAtSignIn() noexcept;
// Stores `commandLine` as the watcher's start; raises when it cannot be written.
void SetWatcherStartAtSignIn(const std::wstring& commandLine);
// Removes the start; nothing to do when there is none.
void RemoveWatcherStartAtSignIn() noexcept;

// Starts a program with this command line (its own path first, quoted) and
// returns at once, without waiting for it; false when it could not start.
bool StartProgram(const std::wstring& commandLine) noexcept;

}  // namespace win
