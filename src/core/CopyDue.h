#pragma once
// When a project is due for a copy onto one of its drives: its copy interval
// and the rule that reads a drive's record against it. A copy that was not
// whole (files missing, not checked, its end not seen) does not count.

#include <cstdint>
#include <optional>

#include "core/CopyRecord.h"

namespace core {

// Days between copies, chosen per project by the user; none means never due.
struct CopyInterval {
    std::optional<std::int64_t> days = DefaultCopyIntervalDays;
    static constexpr std::int64_t DefaultCopyIntervalDays = 7;
    static CopyInterval Never() { return CopyInterval{std::nullopt}; }
    bool never() const noexcept { return !days; }
};

// The record's copy counts as made: it ended, was checked, and every file is there.
bool IsWholeCopy(const CopyRecord& record) noexcept;

struct DueState {
    bool due = false;
    // Whole days since the drive became due (0 on its first day); none when not due
    // or when it never had a whole copy.
    std::optional<std::int64_t> dueSinceDays;
};

// A drive's record read against the interval at `now` (seconds since 1970):
// due when its last whole copy (`CopyRecord::lastWholeAt`) is older than the
// interval, or it never had one; never due when the interval is Never().
DueState DriveDue(const CopyRecord& driveRecord, const CopyInterval& interval, std::int64_t now) noexcept;

}  // namespace core
