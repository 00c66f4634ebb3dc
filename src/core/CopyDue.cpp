/*
 * Turns a drive's record and a copy interval into a due state, counting from the start of the last
 * whole copy.
 */
#include "core/CopyDue.h"

namespace core {

bool IsWholeCopy(const CopyRecord& record) noexcept { return record.ended && record.checked && record.allThere; }

DueState DriveDue(const CopyRecord& driveRecord, const CopyInterval& interval, std::int64_t now) noexcept {
    if (interval.never()) return {};
    const std::int64_t lastWhole = IsWholeCopy(driveRecord) ? driveRecord.startedAt : driveRecord.lastWholeAt;
    if (lastWhole <= 0) return {true, std::nullopt};
    constexpr std::int64_t Day = std::int64_t{24} * 60 * 60;
    const std::int64_t dueAt = lastWhole + *interval.days * Day;
    if (now < dueAt) return {};
    // Seven days allowed and a copy started ten days ago give 3; a part of a day is dropped.
    return {true, (now - dueAt) / Day};
}

}  // namespace core
