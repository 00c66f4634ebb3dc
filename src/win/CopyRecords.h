#pragma once
// Each saved project's last copy, in the settings store: a subkey of
// RecordsSubkey per project, named by core::RecordKeyName of its path, whose
// values are the record's (core::RecordValues). Reading and writing never
// raise: a record that cannot be read is no record, one that cannot be
// written is lost, and neither stops what the user is doing.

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
// Stores the record under its project and drops the records started longest
// ago beyond core::MaxCopyRecords; false when it could not be stored.
bool WriteCopyRecord(const core::CopyRecord& record) noexcept;

}  // namespace win
