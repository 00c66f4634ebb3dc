#pragma once
// The machine's drives as the copy options and the copy run see them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DriveIdentity.h"
#include "win/UniqueHandle.h"

namespace win {

// Bit n set: the drive with letter 'A' + n exists.
std::uint32_t LogicalDrives();

// How long a drive is given to say who it is (and, for the copy options, its
// name and icon) before it is taken as not answering. A drive that answers at
// all does in milliseconds; a network drive whose server is off answers only
// after the network's time-out.
inline constexpr std::chrono::milliseconds DriveAnswerBound{1000};

// A drive a copy may go to: removable, network or of unknown type.
struct ExternalDrive {
    wchar_t letter;                               // upper case
    std::wstring name;                            // the shell's display name, else the root ("E:\")
    UniqueIcon icon;                              // the shell's small icon; none when it gave none
    std::optional<core::DriveIdentity> identity;  // none when it did not answer in time
};

// The external drives in the system's order of drive letters, each asked for
// its name, icon and identity on a thread of its own; a drive that has not
// answered within `bound` is listed by its root, without icon or identity.
// For the window's thread: while it waits it still answers messages sent to
// its windows (nothing posted is taken), so it never looks frozen.
std::vector<ExternalDrive> SurveyExternalDrives(std::chrono::milliseconds bound = DriveAnswerBound);

// The identities of the external drives and of `alsoLetter` (the drive a
// copy went to, whatever its type), each asked on a thread of its own and
// waited for at most `bound`; the letters in `known` are not asked again.
// Blocks: call it off the window's thread.
std::vector<core::DriveAnswer> AskDrives(wchar_t alsoLetter, std::vector<core::DriveAnswer> known = {},
                                         std::chrono::milliseconds bound = DriveAnswerBound);

// The identities of these drives and of no other, each asked on a thread of
// its own and waited for at most `bound`: a drive that has just arrived is
// asked without touching the others. Blocks: call it off the window's thread.
std::vector<core::DriveAnswer> AskDriveLetters(const std::vector<wchar_t>& letters,
                                               std::chrono::milliseconds bound = DriveAnswerBound);

// The upper-case drive letter of the current folder; 0 when it is not on a
// lettered drive.
wchar_t CurrentFolderDriveLetter();

// A drive's letter, label, serial number and volume GUID path as the system
// gives them for its root ("E:\\"); the label and serial stay empty and 0
// when the drive does not answer. Waits as long as the drive takes: call it
// off the window's thread.
core::DriveIdentity QueryDriveIdentity(const std::wstring& driveRoot);

}  // namespace win
