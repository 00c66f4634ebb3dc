#pragma once
// The sending side of the one-instance rule. It runs before this process has
// any window: when another instance's main window exists, the command line is
// handed to it, it is asked to come to the front, and this process ends.
//
// Starts at the same moment (several project files opened at once from
// Explorer) take a lock in turn before they look for the window, and the one
// that finds none keeps it until its own window can be found: so exactly one
// of them becomes the instance and the others hand over to it. A start that
// finds an instance on its way out waits for it to go and starts in its place.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/InstanceHandoff.h"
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

// How long a start waits for an instance on its way out to be gone. Its way
// out may wait for the user to answer the save question.
inline constexpr DWORD EndingInstanceTimeoutMs = 60000;

// How often a start looks for the instance again after one it found has
// gone, before it gives up and tells the user.
inline constexpr int StartAttempts = 3;

// The start lock's name: this prefix in the user's session ("Local\"), then
// the user's SID, so that another user on the same desktop has a lock of
// their own.
inline constexpr const wchar_t* StartLockNamePrefix = L"Local\\Quorvane.Kestomar.Start.";
std::wstring StartLockName();

// This start's arguments, the first (a project's path) made absolute in this
// process's current folder: the running instance it may be handed to has a
// current folder of its own.
std::vector<std::wstring> StartArguments();

// Waits (bounded) until no other start is between its look for the running
// instance and its own main window, and holds the others back from then on.
win::NamedMutexLock LockStart();

// What a start does after looking for the running instance.
enum class StartDecision {
    BecomeInstance,  // none runs: the lock stays held until this start's main window exists
    End,             // handed over, or the user was told why not
    LookAgain,       // the instance found was on its way out: it has gone, or been waited for long enough
};

// Looks for the running instance and hands the arguments over to it,
// releasing the lock first. When it answers that it is on its way out, waits
// (bounded) for it to go. Tells the user when it could not be activated.
StartDecision CheckSingleInstance(win::NamedMutexLock& startLock, const std::vector<std::wstring>& arguments);

// Takes the start lock and settles this start, looking again while the
// instances it finds go away: the lock, held, when this start is to become
// the instance; nothing when it is to end.
std::optional<win::NamedMutexLock> SettleStart(const std::vector<std::wstring>& arguments);

// Hands the arguments (when there are any) to the window and asks it to come
// to the front; true on success.
bool ActivateRunningInstance(HWND window, const std::vector<std::wstring>& arguments);

// Sends the arguments as WM_COPYDATA; true exactly when the receiver accepted them.
bool SendCommandLine(HWND window, const std::vector<std::wstring>& arguments);
// The receiver's answer to them; refused when the send itself failed.
core::HandOverAnswer SendCommandLineForAnswer(HWND window, const std::vector<std::wstring>& arguments);

}  // namespace app
