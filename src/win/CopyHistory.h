#pragma once
// Every run of each saved project, in the settings store: a subkey of
// HistorySubkey per project, named by core::RecordKeyName of its path as its
// record is, holding the path (ProjectValue), the newest run's start
// (LatestValue) and one value per run whose text is core::HistoryLine. The
// registry and not a file per project: a run is appended or updated by one
// value's write, which another process (an unattended run, a second start)
// never sees half done and which needs no lock; a project's whole history
// is read from one key, bounded by core::MaxHistoryRuns, cheap enough for
// the window's thread. Nothing here raises: a history that cannot be read is
// empty, a run that cannot be stored is lost, and neither stops a copy.

#include <string>
#include <vector>

#include "core/CopyHistory.h"

namespace win {

inline constexpr const wchar_t* HistorySubkey = L"History";
inline constexpr const wchar_t* HistoryProjectValue = L"Project";
inline constexpr const wchar_t* HistoryLatestValue = L"Latest";

// Adds a run to its project's history, dropping the runs started longest
// ago beyond core::MaxHistoryRuns and, beyond core::MaxCopyRecords, the
// projects whose newest run is the oldest. False when it could not be stored
// (an untitled project has no history).
bool AppendCopyHistory(const core::CopyHistoryEntry& entry) noexcept;

// A later result of a run already stored (its tool's end, its check): the
// newest run of the result's project with the same start and operation takes
// the result's end, exit code and check and keeps its warnings. A followed
// result whose run is not stored is added as a run; a check by hand changes
// only a run whose end was not seen. False when nothing could be stored.
bool UpdateCopyHistory(const core::CopyRecord& result, bool checkedByHand = false) noexcept;

// The project's runs, newest first.
std::vector<core::CopyHistoryEntry> ReadCopyHistory(const std::wstring& projectPath) noexcept;

}  // namespace win
