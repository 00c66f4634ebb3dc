#pragma once
// The pre-flight's lines in the run log: one summary line, then a warning for
// each problem the copy would meet. Plain rules over what was measured.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Preflight.h"

namespace core {

// "3,210": digits in groups of three, the same on every machine (the log is
// English text whatever the user's number format).
std::wstring FormatCount(std::uint64_t count);
// "512 bytes", "1 byte", "12.4 GB": binary units (1 KB = 1024 bytes, as the
// system's file views count), one decimal, cut rather than rounded so that
// neither a size nor a free space is ever shown larger than it is.
std::wstring FormatSize(std::uint64_t bytes);
// "5 s", or "250 ms" for a bound that is no whole number of seconds.
std::wstring FormatBound(std::chrono::milliseconds bound);

// FAT (FAT12 and FAT16) and FAT32 hold no file of 4 GiB or more; exFAT and
// NTFS do. The name is the one the drive reports for its file system.
bool LimitsFilesBelow4GiB(std::wstring_view fileSystem) noexcept;
// The operation "Test" compares and writes nothing to the target.
bool WritesToTarget(std::wstring_view operation) noexcept;

// "Size to copy: 12.4 GB in 3,210 files; E:\ has 57.1 GB free (FAT32)", with
// "at least" and the bound when the measuring stopped early, and the folders
// that could not be read when there were any.
std::wstring PreflightSummary(const TreeMeasure& measure, const VolumeSpace& volume, std::wstring_view driveRoot,
                              std::chrono::milliseconds bound);

// The warnings for a run that writes to the target (messages without the
// "Warning: " the log adds): the set larger than the free space, files too
// large for a FAT target, target folders and paths too long, listed folders
// that land in one folder. The size is what the files take in the drive's
// clusters, with the folders listed again when `processing`, the
// existing-file switch the tool is given, renames.
std::vector<std::wstring> PreflightWarnings(const TreeMeasure& measure, const VolumeSpace& volume,
                                            std::wstring_view driveRoot, std::wstring_view processing);

}  // namespace core
