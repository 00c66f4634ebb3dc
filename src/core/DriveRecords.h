#pragma once
// A project's copies kept per drive: each drive it was copied to keeps the
// record of its last copy there, found again by the drive's identity (by its
// letter for a drive that says nothing of itself). Only a few drives are kept
// per project; the one copied to longest ago goes first.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyRecord.h"

namespace core {

inline constexpr std::size_t MaxDrivesPerProject = 4;

// The same drive: serial number and label alike, or, when neither says who
// it is, the same letter.
bool SameDrive(const DriveIdentity& a, const DriveIdentity& b) noexcept;
// The name a drive's record is stored under in its project's: the same for
// every drive SameDrive holds the same.
std::wstring DriveKeyName(const DriveIdentity& drive);

// The record as stored over the drive's earlier one: a copy that is not
// whole keeps the start of the last whole copy before it.
CopyRecord WithLastWhole(CopyRecord record, const std::optional<CopyRecord>& driveEarlier);

// The drives' records, each drive once (its most recent), the most recent
// first. `projectLast` is the project's last copy as stored before records
// were kept per drive: it stands for its drive when no record of that drive
// is among `byDrive`.
std::vector<CopyRecord> DrivesMostRecentFirst(std::vector<CopyRecord> byDrive,
                                              const std::optional<CopyRecord>& projectLast);

// The record of `drive` among `records`; none when it has none.
std::optional<CopyRecord> RecordOfDrive(const std::vector<CopyRecord>& records, const DriveIdentity& drive);

}  // namespace core
