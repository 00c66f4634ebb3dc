/*
 * Decides which projects to offer for a copy when a drive arrives and when to remind of copies
 * that are overdue, and words both. An offer looks at the project's record for the arrived drive
 * alone; a reminder takes the last whole copy onto any drive and is left out while one of the
 * project's drives is present. ArrivalsSeen holds the only state, one bit per drive letter, and
 * the other functions work from their arguments, `now` among them. The last three deal with the
 * start arguments, where OfferedDriveOf reads what OfferedDriveArgument writes.
 */
#include "core/CopyOffers.h"

#include <algorithm>

#include "core/CopyRecordText.h"
#include "core/CopyRun.h"
#include "core/ProjectNames.h"
#include "core/TextCase.h"

namespace core {
namespace {

std::wstring Ago(std::int64_t seconds) {
    // Also catches a negative difference, when the clock was set back after the copy.
    if (seconds < SecondsPerDay) return L"today";
    const std::int64_t days = seconds / SecondsPerDay;
    return std::to_wstring(days) + (days == 1 ? L" day ago" : L" days ago");
}

// Days are counted from the copy's start, as its being due is.
std::int64_t CopiedAt(const CopyRecord& record) { return record.startedAt; }

// When the project's last whole copy onto any drive started; 0 for none.
std::int64_t LastWholeCopy(const ProjectCopies& project) {
    // A drive whose latest copy was not whole still counts with its earlier whole one.
    std::int64_t last = 0;
    for (const CopyRecord& drive : project.drives)
        last = std::max(last, IsWholeCopy(drive) ? drive.startedAt : drive.lastWholeAt);
    return last;
}

bool AnyDrivePresent(const ProjectCopies& project, const std::vector<DriveIdentity>& present) {
    return std::any_of(project.drives.begin(), project.drives.end(), [&](const CopyRecord& record) {
        // A record whose drive is not known is never matched, so it cannot hold back a reminder.
        return record.drive.known() && std::any_of(present.begin(), present.end(), [&](const DriveIdentity& d) {
                   return SameIdentity(d, record.drive);
               });
    });
}

}  // namespace

std::vector<OfferedCopy> CopiesToOffer(const DriveIdentity& arrived, const std::vector<ProjectCopies>& projects,
                                       std::int64_t now) {
    std::vector<OfferedCopy> offered;
    if (!arrived.known()) return offered;
    for (const ProjectCopies& project : projects) {
        if (project.interval.never()) continue;
        const auto record = std::find_if(project.drives.begin(), project.drives.end(),
                                         [&](const CopyRecord& r) { return SameIdentity(r.drive, arrived); });
        // A drive this project was never copied to has no record and brings no offer.
        if (record == project.drives.end()) continue;
        // The second half matters when an earlier copy still counts: whole two days ago and broken
        // off yesterday, at seven days allowed, is not due, yet the copy is offered again.
        if (DriveDue(*record, project.interval, now).due || !IsWholeCopy(*record))
            offered.push_back({project.project, *record});
    }
    return offered;
}

std::uint32_t ArrivalsSeen::arrive(std::uint32_t unitMask) noexcept {
    // Keeps the bits of A to Z that were not seen before. With D seen, a mask of D and E gives E
    // alone, and the same mask a second time gives 0.
    const std::uint32_t fresh = unitMask & ~seen_ & ((1u << 26) - 1);
    seen_ |= fresh;
    return fresh;
}

bool ArrivalsSeen::present(wchar_t letter) const noexcept {
    const wchar_t upper = UpperDriveLetter(letter);
    // The range is checked before the shift, which needs a bit number from 0 to 25.
    return upper >= L'A' && upper <= L'Z' && (seen_ & (1u << (upper - L'A'))) != 0;
}

std::vector<wchar_t> LettersOfMask(std::uint32_t unitMask) {
    std::vector<wchar_t> letters;
    for (int n = 0; n < 26; ++n)
        if (unitMask & (1u << n)) letters.push_back(static_cast<wchar_t>(L'A' + n));
    return letters;
}

std::vector<Reminder> RemindersDue(const std::vector<ProjectCopies>& projects,
                                   const std::vector<DriveIdentity>& present, std::int64_t lastReminderAt,
                                   std::int64_t now) {
    std::vector<Reminder> reminders;
    // At most one round of reminders a day. A last reminder that lies in the future, as after the
    // clock was set back, does not silence them.
    if (lastReminderAt > 0 && now - lastReminderAt < SecondsPerDay && now >= lastReminderAt) return reminders;
    for (const ProjectCopies& project : projects) {
        if (project.interval.never() || project.drives.empty() || AnyDrivePresent(project, present)) continue;
        const std::int64_t last = LastWholeCopy(project);
        if (last <= 0) {
            reminders.push_back({project.project, std::nullopt});
            continue;
        }
        // Due from the very second the interval is over, the same limit as in DriveDue.
        if (now - last < *project.interval.days * SecondsPerDay) continue;
        reminders.push_back({project.project, (now - last) / SecondsPerDay});
    }
    return reminders;
}

std::int64_t NextReminderCheck(const std::vector<ProjectCopies>& projects, std::int64_t lastReminderAt,
                               std::int64_t now) {
    // The answer is never more than a day away, even when nothing is due for weeks.
    const std::int64_t latest = now + SecondsPerDay;
    std::int64_t next = latest;
    for (const ProjectCopies& project : projects) {
        if (project.interval.never() || project.drives.empty()) continue;
        const std::int64_t last = LastWholeCopy(project);
        // The earliest due moment of all projects counts; one without a whole copy is due now.
        // Which drives are present is not asked here, so a check may find nothing to remind of.
        next = std::min(next, last <= 0 ? now : last + *project.interval.days * SecondsPerDay);
    }
    // Puts the check off until RemindersDue would speak again: a reminder two hours ago moves it
    // to 22 hours from now.
    if (lastReminderAt > 0 && lastReminderAt <= now) next = std::max(next, lastReminderAt + SecondsPerDay);
    // A project overdue for long gives a moment in the past, which becomes `now`.
    return std::clamp(next, now, latest);
}

std::wstring OfferedProjectLine(const OfferedCopy& offered, std::int64_t now) {
    const std::wstring name = ProjectDisplayName(offered.project);
    if (!IsWholeCopy(offered.record))
        return name + L": last copy " + Ago(now - CopiedAt(offered.record)) + L" not whole";
    return name + L": last copied " + Ago(now - CopiedAt(offered.record));
}

std::wstring OfferText(const DriveIdentity& drive, const std::vector<OfferedCopy>& offered, std::int64_t now) {
    std::wstring text = DriveName(drive) + L" is connected. ";
    // An empty list goes this way too, so front() below has its element.
    if (offered.size() != 1)
        return text + std::to_wstring(offered.size()) + L" projects are due for a copy to it. Copy one now?";
    const OfferedCopy& only = offered.front();
    const std::wstring name = ProjectDisplayName(only.project);
    const std::wstring ago = Ago(now - CopiedAt(only.record));
    if (!IsWholeCopy(only.record))
        return text + L"The last copy of " + name + L" to it (" + ago + L") was not whole. Copy now?";
    return text + name + L" was last copied to it " + ago + L". Copy now?";
}

std::wstring ReminderText(const std::vector<Reminder>& reminders) {
    std::wstring text;
    for (const Reminder& reminder : reminders) {
        if (!text.empty()) text += L"\n";
        text += ProjectDisplayName(reminder.project);
        if (!reminder.daysSinceCopy) text += L" has never been copied whole";
        else
            text += L" has not been copied for " + std::to_wstring(*reminder.daysSinceCopy) +
                    (*reminder.daysSinceCopy == 1 ? L" day" : L" days");
    }
    return text;
}

std::wstring OfferedDriveArgument(wchar_t letter) {
    return std::wstring(OfferedDriveSwitch) + UpperDriveLetter(letter);
}

std::optional<wchar_t> OfferedDriveOf(const std::vector<std::wstring>& arguments) {
    for (const std::wstring& argument : arguments) {
        // The length must be the switch and one character more, so that back() is the letter and
        // nothing else can follow the switch.
        if (argument.size() != OfferedDriveSwitch.size() + 1 ||
            !EqualsIgnoreCase(std::wstring_view(argument).substr(0, OfferedDriveSwitch.size()), OfferedDriveSwitch))
            continue;
        const wchar_t letter = UpperDriveLetter(argument.back());
        // A character that is no drive letter does not end the search; a later argument may still
        // give one.
        if (letter >= L'A' && letter <= L'Z') return letter;
    }
    return std::nullopt;
}

bool IsWatcherStart(const std::vector<std::wstring>& arguments) {
    // Only the first argument counts; the switch further on does not make a watcher.
    return !arguments.empty() && EqualsIgnoreCase(arguments.front(), WatchSwitch);
}

}  // namespace core
