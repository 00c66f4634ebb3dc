#pragma once
// The watcher's own start (the program started with the watch switch): it
// runs beside the instance, never as it, and at most one runs for the user.

#include <optional>
#include <string>

namespace app {

// The watcher's lock: in the user's session ("Local\"), then the user's SID.
inline constexpr const wchar_t* WatcherLockNamePrefix = L"Local\\Quorvane.Kestomar.Watcher.";
std::wstring WatcherLockName();

// Runs the watcher to its end when this start was asked for it, and gives
// the exit code; none for any other start, which goes on as usual.
std::optional<int> RunWatcherIfAsked();

}  // namespace app
