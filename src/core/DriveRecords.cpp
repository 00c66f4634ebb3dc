/*
 * Decides when two records mean the same drive, names the key a drive is stored under, and carries
 * the last whole copy's start forward. The key follows the same rule as the comparison, so equal
 * drives share one name. The merged list is sorted by start time and then keeps the first record
 * met for each drive.
 */
#include "core/DriveRecords.h"

#include <algorithm>

#include "core/CopyDue.h"
#include "core/CopyRun.h"

namespace core {
namespace {

wchar_t LetterOf(const DriveIdentity& drive) noexcept {
    return drive.letter.empty() ? 0 : UpperDriveLetter(drive.letter.front());
}

}  // namespace

bool SameDrive(const DriveIdentity& a, const DriveIdentity& b) noexcept {
    // When just one side is known this is false, as the other has serial 0 and an empty label.
    if (a.known() || b.known()) return SameIdentity(a, b);
    return LetterOf(a) == LetterOf(b);
}

std::wstring DriveKeyName(const DriveIdentity& drive) {
    if (!drive.known()) {
        const wchar_t letter = LetterOf(drive);
        return letter ? std::wstring(L"Letter-") + letter : L"Letter-none";
    }
    // A label may hold characters a key name should not: it is hashed as a
    // project's path is.
    return L"Drive-" + Hex8(drive.serial) + L"-" + RecordKeyName(drive.label);
}

CopyRecord WithLastWhole(CopyRecord record, const std::optional<CopyRecord>& driveEarlier) {
    if (IsWholeCopy(record)) {
        record.lastWholeAt = record.startedAt;
        return record;
    }
    // 0 stands for no whole copy. For a partial copy started at 100, an earlier whole one started
    // at 80 gives 80.
    std::int64_t earlier = 0;
    if (driveEarlier) {
        // A copy checked again is not its own earlier copy: only copies that
        // started before it count.
        if (driveEarlier->startedAt < record.startedAt && IsWholeCopy(*driveEarlier))
            earlier = driveEarlier->startedAt;
        else if (driveEarlier->lastWholeAt < record.startedAt)
            earlier = driveEarlier->lastWholeAt;
    }
    // The record's own value counts only when it precedes its start: an equal one would call this
    // partial copy whole.
    record.lastWholeAt = std::max(earlier, record.lastWholeAt < record.startedAt ? record.lastWholeAt : 0);
    return record;
}

std::vector<CopyRecord> DrivesMostRecentFirst(std::vector<CopyRecord> byDrive,
                                              const std::optional<CopyRecord>& projectLast) {
    if (projectLast) byDrive.push_back(*projectLast);
    // Stable, with the project's record appended last: on equal starts the per-drive record comes
    // first and is kept.
    std::stable_sort(byDrive.begin(), byDrive.end(),
                     [](const CopyRecord& a, const CopyRecord& b) { return a.startedAt > b.startedAt; });
    std::vector<CopyRecord> drives;
    for (CopyRecord& record : byDrive)
        if (!RecordOfDrive(drives, record.drive)) drives.push_back(std::move(record));
    return drives;
}

std::optional<CopyRecord> RecordOfDrive(const std::vector<CopyRecord>& records, const DriveIdentity& drive) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const CopyRecord& r) { return SameDrive(r.drive, drive); });
    if (found == records.end()) return std::nullopt;
    return *found;
}

}  // namespace core
