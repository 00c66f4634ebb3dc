#pragma once
// Which copies to offer when a backup drive is plugged in, and which projects
// to remind of once a day while none of their drives is there. The records
// and the clock come from the caller, so every rule here is a plain function.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CopyDue.h"
#include "core/CopyRecord.h"

namespace core {

inline constexpr std::int64_t SecondsPerDay = std::int64_t{24} * 60 * 60;

// A project of the recent list with its last copy onto each drive (the most
// recent first) and its copy interval.
struct ProjectCopies {
    std::wstring project;
    std::vector<CopyRecord> drives;
    CopyInterval interval;
};

// A project whose copy onto the arriving drive is offered.
struct OfferedCopy {
    std::wstring project;
    CopyRecord record;  // its last copy onto that drive
};

// The projects, in the order given, that were copied to `arrived` and are due
// for it, or whose last copy to it was not whole. A project whose interval is
// "never" is not offered, and a drive that says nothing of itself (no label,
// no serial number) matches no record.
std::vector<OfferedCopy> CopiesToOffer(const DriveIdentity& arrived, const std::vector<ProjectCopies>& projects,
                                       std::int64_t now);

// The volumes present that an offer has been made (or decided against) for.
// A volume announced again without having gone is the same arrival: offered
// at most once. Once it has gone, its next arrival is a new one.
class ArrivalsSeen {
public:
    // The letters of `unitMask` (bit 0 is A:) that arrive now, without those
    // already seen; they count as seen from here on.
    std::uint32_t arrive(std::uint32_t unitMask) noexcept;
    void remove(std::uint32_t unitMask) noexcept { seen_ &= ~unitMask; }
    bool present(wchar_t letter) const noexcept;

private:
    std::uint32_t seen_ = 0;
};

// The letters of a volume unit mask (bit 0 is A:), in order.
std::vector<wchar_t> LettersOfMask(std::uint32_t unitMask);

// A project to remind of: due, with none of its drives connected.
struct Reminder {
    std::wstring project;
    // Whole days since its last whole copy onto any drive; none when it never had one.
    std::optional<std::int64_t> daysSinceCopy;
};

// The projects to remind of at `now`, given the drives known to be connected
// and the time of the last reminder (0: none yet). None at all until a day
// has passed since the last one. A project is reminded of when its most
// recent whole copy onto any of its drives is older than its interval (or it
// never had one) and none of its drives is among `present`.
std::vector<Reminder> RemindersDue(const std::vector<ProjectCopies>& projects,
                                   const std::vector<DriveIdentity>& present, std::int64_t lastReminderAt,
                                   std::int64_t now);

// When the reminders should next be looked at: when a day has passed since
// the last one, or later when a project becomes due, but never more than a
// day ahead (the clock may be set meanwhile). Seconds since 1970.
std::int64_t NextReminderCheck(const std::vector<ProjectCopies>& projects, std::int64_t lastReminderAt,
                               std::int64_t now);

// "BACKUP-A is connected. Photos was last copied to it 12 days ago. Copy now?"
std::wstring OfferText(const DriveIdentity& drive, const std::vector<OfferedCopy>& offered, std::int64_t now);
// One line per project where several are offered: "Photos: last copied 12 days ago".
std::wstring OfferedProjectLine(const OfferedCopy& offered, std::int64_t now);
// "Photos has not been copied for 14 days", one line per project.
std::wstring ReminderText(const std::vector<Reminder>& reminders);

// The argument that tells a start which drive an accepted offer copies to:
// "/offered:G", after the project's path.
inline constexpr std::wstring_view OfferedDriveSwitch = L"/offered:";
std::wstring OfferedDriveArgument(wchar_t letter);
// The drive letter of the arguments' offered-drive switch (upper case); none
// when the arguments have none or it names no letter.
std::optional<wchar_t> OfferedDriveOf(const std::vector<std::wstring>& arguments);

// The switch that starts the watcher instead of the main window.
inline constexpr std::wstring_view WatchSwitch = L"/watch";
bool IsWatcherStart(const std::vector<std::wstring>& arguments);

}  // namespace core
