#pragma once
// Each saved project's copies, in the settings store: a subkey of
// RecordsSubkey per project, named by core::RecordKeyName of its path, whose
// values are its last copy's record (core::RecordValues), with a subkey per
// drive (core::DriveKeyName) holding that drive's last copy, and the copy
// interval the user chose. Reading and writing never raise: a record that
// cannot be read is no record, one that cannot be written is lost, and
// neither stops what the user is doing.

#include <optional>
#include <string>
#include <vector>

#include "core/CopyDue.h"
#include "core/CopyRecord.h"

namespace win {

inline constexpr const wchar_t* RecordsSubkey = L"Records";

// The project's last copy, onto whichever drive.
std::optional<core::CopyRecord> ReadCopyRecord(const std::wstring& projectPath) noexcept;
// The project's last copy onto each drive it was copied to, the most recent first.
std::vector<core::CopyRecord> ReadDriveRecords(const std::wstring& projectPath) noexcept;
// The project's copy interval as the user chose it; the default when none is stored.
core::CopyInterval ReadCopyInterval(const std::wstring& projectPath) noexcept;
bool WriteCopyInterval(const std::wstring& projectPath, const core::CopyInterval& interval) noexcept;
// Stores the record under its project and its drive (the start of the
// drive's last whole copy kept, core::WithLastWhole), as the project's last
// copy unless one started later is stored; drops the drives copied to longest
// ago beyond core::MaxDrivesPerProject and the projects beyond
// core::MaxCopyRecords; false when it could not be stored.
bool WriteCopyRecord(const core::CopyRecord& record) noexcept;
// A copy's end, seen when it came: stored as WriteCopyRecord does, unless a
// copy onto the same drive started since, which keeps that drive's record.
bool WriteFollowedCopyRecord(const core::CopyRecord& record) noexcept;

}  // namespace win
