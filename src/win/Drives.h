#pragma once
// The machine's drives as the copy options and the copy run see them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CopyRecord.h"
#include "win/UniqueHandle.h"

namespace win {

// Bit n set: the drive with letter 'A' + n exists.
std::uint32_t LogicalDrives();

// A drive a copy may go to: removable, network or of unknown type.
struct ExternalDrive {
    wchar_t letter;     // upper case
    std::wstring name;  // the shell's display name, else the root ("E:\")
    UniqueIcon icon;    // the shell's small icon; none when it gave none
};

// The external drives in the system's order of drive letters.
std::vector<ExternalDrive> ListExternalDrives();

// The upper-case drive letter of the current folder; 0 when it is not on a
// lettered drive.
wchar_t CurrentFolderDriveLetter();

// A drive's letter, label, serial number and volume GUID path as the system
// gives them for its root ("E:\\"); the label and serial stay empty and 0
// when the drive does not answer. Waits as long as the drive takes.
core::DriveIdentity QueryDriveIdentity(const std::wstring& driveRoot);

// The letter ("F") that the drive has now, among the external drives; empty
// when it is not connected or nothing identifies it. The serial number and
// the label decide: a volume GUID path follows the volume on Windows but the
// letter under Wine.
std::wstring LocateDrive(const core::DriveIdentity& drive);

}  // namespace win
