#pragma once
// The sending side of the one-instance rule. It runs before this process has
// any window: when another instance's main window exists, the command line is
// handed to it, it is asked to come to the front, and this process ends.

#include <windows.h>

#include <string>
#include <vector>

namespace app {

// How long each send waits for the running instance. The command line may
// make it show a message box that waits for the user, so that send gets a
// generous bound; coming to the front never waits for anyone. A running
// instance that stops answering messages altogether is given up on at once
// (SMTO_ABORTIFHUNG) where the system can tell.
inline constexpr UINT CommandLineSendTimeoutMs = 60000;
inline constexpr UINT RestoreSendTimeoutMs = 5000;

// True when no other instance runs. Otherwise hands over and returns false,
// after telling the user when the running instance could not be activated.
bool CheckSingleInstance();

// Hands this process's arguments (when there are any) to the window and asks it
// to come to the front; true on success.
bool ActivateRunningInstance(HWND window);
bool ActivateRunningInstance(HWND window, const std::vector<std::wstring>& arguments);

// Sends the arguments as WM_COPYDATA; true exactly when the receiver returned 1.
bool SendCommandLine(HWND window);
bool SendCommandLine(HWND window, const std::vector<std::wstring>& arguments);

}  // namespace app
