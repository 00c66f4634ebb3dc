#pragma once
// What the program asks of the shell and the system about itself and the user.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace win {

// The user's Documents folder; empty when the system reports none.
std::wstring DocumentsFolder();

// The per-user folder of the program's logs (the unattended runs' logs and the
// trace of what failed): "%LOCALAPPDATA%\Quorvane\Kestomar\Logs", made when
// missing; empty when the system names no such folder or it cannot be made.
std::wstring LogFolder();

// The user's temporary folder, ending in a backslash; empty when the system names none.
std::wstring TemporaryFolder();
// A new empty file "<temp folder>\<prefix>XXXX.tmp"; empty when none could be made.
std::wstring CreateTemporaryFile(const std::wstring& prefix);

// This process's arguments as the platform splits them (white space
// separates, double quotes group and are removed), without the program's path.
std::vector<std::wstring> CommandLineArguments();
// The system's Program Files folder as the machine's settings name it
// ("ProgramFilesDir"); empty when it cannot be read.
std::wstring ProgramFilesFolder();

// The full path of this program's executable.
std::wstring ExecutablePath();

// The FileVersion string of an executable's version resource, from the string
// table of the first translation listed; nothing when there is no resource.
std::optional<std::wstring> ReadFileVersion(const std::wstring& executable);

// The one shell request of the program: the verb "Open" on a file or address,
// a normally shown window, no working folder and no owner, the shell's own
// error messages suppressed and the outcome not reported. `extraMask` adds to
// SEE_MASK_FLAG_NO_UI; a process handle asked for with it is closed at once.
void ShellOpen(const std::wstring& file, const wchar_t* parameters = nullptr, ULONG extraMask = 0);

// Adds a document to the user's Recent items (the taskbar's jump list, Start's
// recent files). The shell writes a shortcut for it on a thread of its own:
// this returns at once, and nothing is reported.
void AddToRecentDocuments(const std::wstring& path);
// Whether shortcuts asked for are still being written.
bool RecentDocumentsBeingAdded();

// Hands an address to the shell with the verb "Open" and returns at once.
// The shell's own error messages are suppressed and the outcome is not reported.
void OpenWebAddress(const std::wstring& address);

}  // namespace win
