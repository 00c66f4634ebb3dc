#pragma once
// The texts that show a copy's record to the user: the main window's line,
// the run log's lines when the copy tool has ended or its drive could not be
// checked, the pre-flight's warning about another drive.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CopyDue.h"
#include "core/CopyRecord.h"

namespace core {

// "12 min 3 s", "45 s", "2 h 5 min".
std::wstring ElapsedText(std::int64_t seconds);
// The run log's line once the copy tool's processes have all ended.
std::wstring ToolEndedLine(std::int64_t seconds, std::optional<std::uint32_t> exitCode);
// How a drive is named to the user: its label, else "drive E".
std::wstring DriveName(const DriveIdentity& drive);
// The main window's line for the open project's last copy at `now`; a copy
// not seen to end is "Copying..." while this program still watches it.
std::wstring LastCopyText(const std::optional<CopyRecord>& record, std::int64_t now, bool watching);
// One drive's line among a project's several: "BACKUP-A: 3 days ago, all
// 3,210 files there", "BACKUP-B: 41 days ago, due since 34 days" (a whole
// copy that is due says only that), "BACKUP-C: 2 days ago, 1 of 2 files
// there, 1 file missing; due now".
std::wstring DriveCopyText(const CopyRecord& record, std::int64_t now, bool watching, const DueState& due);
// A due drive in words: "due since 34 days", "due today", "due now" (never
// copied whole); empty when it is not due.
std::wstring DueText(const DueState& due);
// The run log's line when the drive copied to could not be checked: "BACKUP-A
// is not connected: not checked".
std::wstring DriveNotCheckedLine(const DriveIdentity& drive, DriveFound found);
// What the main window's line adds when the open project's folders are not
// those of its last copy ("2 of 5 folders not in that copy"); empty when
// they are, or the record does not say.
std::wstring ProjectDiffersText(const std::optional<CopyRecord>& record, const std::vector<std::wstring>& projectFolders);
// The pre-flight's warning when the target is not the drive the project was
// last copied to; `nowAt` is the letter that drive has now, empty when it is
// not connected.
std::wstring OtherDriveWarning(const DriveIdentity& last, std::wstring_view nowAt);

}  // namespace core
