#pragma once
// Every run of a saved project, kept so that a failure stays visible after a
// later copy succeeded. Each run is stored as one line of "Name=Value" fields
// between tabs, under a value name made from its start; the store keeps at
// most MaxHistoryRuns per project and as many projects as it keeps records.
// Reading a line never trusts it: anything that is not a run is no run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CopyRecord.h"

namespace core {

inline constexpr std::size_t MaxHistoryRuns = 100;
// A run keeps its warnings and problems up to about this many characters
// each; the ones beyond are only counted.
inline constexpr std::size_t MaxHistoryNoteCharacters = 4096;

struct CopyHistoryEntry {
    // The project, the start, the operation and switch, the drive, what the
    // pre-flight measured, the end, the exit code and the check. The listed
    // folders and the tool are the record's alone: the history does not keep them.
    CopyRecord run;
    bool toolStarted = true;             // false: the run ended before the copy tool started
    std::vector<std::wstring> warnings;  // the run's warnings, the pre-flight's among them
    std::vector<std::wstring> problems;  // why the tool did not start
};

// The stored line of a run, and back; the project is not in the line (the
// store keeps it once per project) and is handed in when reading.
std::wstring HistoryLine(const CopyHistoryEntry& entry);
std::optional<CopyHistoryEntry> HistoryEntryFromLine(std::wstring_view line, const std::wstring& project);

// Where a run is stored: its start, and a number when runs of a project
// started in the same second ("2026-12-18T10:00:05Z", "2026-12-18T10:00:05Z#2").
struct HistoryPlace {
    std::int64_t startedAt = 0;
    unsigned sequence = 1;
    bool operator==(const HistoryPlace&) const = default;
    bool operator<(const HistoryPlace& other) const noexcept {
        return startedAt != other.startedAt ? startedAt < other.startedAt : sequence < other.sequence;
    }
};
std::wstring HistoryValueName(const HistoryPlace& place);
std::optional<HistoryPlace> ParseHistoryValueName(std::wstring_view name);
// The name for a run started at `startedAt`, not among `taken`.
std::wstring NewHistoryValueName(std::int64_t startedAt, const std::vector<std::wstring>& taken);
// Of the stored names, the ones to drop so that `keep` runs remain: names
// that are not a run's first, then the runs started longest ago.
std::vector<std::wstring> HistoryValuesToDrop(std::vector<std::wstring> names, std::size_t keep);

// A later result of a followed run (its end, its check) goes to the newest
// stored run of the same start and operation whose tool started; none when
// no stored run is it.
std::optional<std::wstring> HistoryValueToUpdate(
    const std::vector<std::pair<std::wstring, std::optional<CopyHistoryEntry>>>& stored, const CopyRecord& result);
// Whether a result updates the stored run: a followed end always; a check by
// hand only of a run whose end was not seen (a later check of a copy seen to
// end does not rewrite how that run went).
bool ResultUpdatesRun(const CopyHistoryEntry& stored, bool checkedByHand) noexcept;

// The stored runs, newest first: by start, then by their number.
void SortNewestFirst(std::vector<std::pair<HistoryPlace, CopyHistoryEntry>>& runs);

}  // namespace core
