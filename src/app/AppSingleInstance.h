#pragma once
// The sending side of the one-instance rule. It runs before this process has
// any window: when another instance's main window exists, the command line is
// handed to it, it is asked to come to the front, and this process ends.
//
// Starts at the same moment (several project files opened at once from
// Explorer) take a lock in turn before they look for the window, and the one
// that finds none keeps it until its own window can be found: so exactly one
// of them becomes the instance and the others hand over to it.

#include <windows.h>

#include <string>
#include <vector>

#include "win/NamedMutex.h"

namespace app {

// How long each send waits for the running instance. The command line may
// make it show a message box that waits for the user, so that send gets a
// generous bound; coming to the front never waits for anyone. A running
// instance that stops answering messages altogether is given up on at once
// (SMTO_ABORTIFHUNG) where the system can tell.
inline constexpr UINT CommandLineSendTimeoutMs = 60000;
inline constexpr UINT RestoreSendTimeoutMs = 5000;

// How long a start waits for another start that is making its window. Making
// it takes a fraction of a second; a start still holding the lock after this
// has hung, and waiting on would only keep the user waiting.
inline constexpr DWORD StartLockTimeoutMs = 10000;

// The start lock's name: this prefix in the user's session ("Local\"), then
// the user's SID, so that another user on the same desktop has a lock of
// their own.
inline constexpr const wchar_t* StartLockNamePrefix = L"Local\\Quorvane.Kestomar.Start.";
std::wstring StartLockName();

// Waits (bounded) until no other start is between its look for the running
// instance and its own main window, and holds the others back from then on.
win::NamedMutexLock LockStart();

// True when this start is to become the instance: the lock then stays held
// until its main window exists. Otherwise hands over (releasing the lock
// first) and returns false, after telling the user when the running instance
// could not be activated.
bool CheckSingleInstance(win::NamedMutexLock& startLock);

// Hands this process's arguments (when there are any) to the window and asks it
// to come to the front; true on success.
bool ActivateRunningInstance(HWND window);
bool ActivateRunningInstance(HWND window, const std::vector<std::wstring>& arguments);

// Sends the arguments as WM_COPYDATA; true exactly when the receiver returned 1.
bool SendCommandLine(HWND window);
bool SendCommandLine(HWND window, const std::vector<std::wstring>& arguments);

}  // namespace app
