// Which projects are offered when a drive arrives, once per arrival, and the
// daily reminder of projects due while their drives are away.
#include <gtest/gtest.h>

#include "core/CopyOffers.h"

namespace {

using core::CopyRecord;
using core::DriveIdentity;
using core::ProjectCopies;
constexpr std::int64_t Day = core::SecondsPerDay;
// A fixed moment passed to the functions under test, so that the ages in days do not depend on the
// real clock.
constexpr std::int64_t Now = 1'800'000'000;

const DriveIdentity BackupA{L"G", L"BACKUP-A", 0x1111AAAA, {}};
const DriveIdentity BackupB{L"H", L"BACKUP-B", 0x2222BBBB, {}};

// A copy onto `drive` that started `daysAgo` days before Now and ended an hour later.
CopyRecord Copy(const std::wstring& project, const DriveIdentity& drive, std::int64_t daysAgo, bool whole = true) {
    // With daysAgo 0 the end lies an hour after Now, which does no harm where ages count from the
    // start. A copy that is not whole still counts as checked, with one file missing.
    CopyRecord r;
    r.project = project;
    r.drive = drive;
    r.startedAt = Now - daysAgo * Day;
    r.ended = true;
    r.endedAt = r.startedAt + 3600;
    r.checked = true;
    r.allThere = whole;
    r.missing = whole ? 0 : 1;
    return r;
}

std::vector<std::wstring> Names(const std::vector<core::OfferedCopy>& offered) {
    std::vector<std::wstring> names;
    for (const auto& o : offered) names.push_back(o.project);
    return names;
}

// The default interval is seven days: Old at 8 days is offered, Fresh at 6 is not. Photos is
// offered for A although B got a copy yesterday, since each drive is judged by its own copy.
// Monthly waits for its 30 days, and Never is not offered even after 90.
TEST(CopiesToOffer, OffersTheProjectsDueForTheArrivingDriveInTheRecentListsOrder) {
    core::CopyRecord notWholeButRecent = Copy(L"C:\\p\\Broken.vlpj", BackupA, 1, false);
    notWholeButRecent.lastWholeAt = Now - 2 * Day;  // due only by its interval in four days
    // A copy whose end was not recorded is offered even though it started just now, because
    // nothing shows that it was whole.
    core::CopyRecord neverEnded = Copy(L"C:\\p\\Running.vlpj", BackupA, 0);
    neverEnded.ended = false;
    neverEnded.checked = false;
    const std::vector<ProjectCopies> projects = {
        {L"C:\\p\\Photos.vlpj", {Copy(L"C:\\p\\Photos.vlpj", BackupB, 1), Copy(L"C:\\p\\Photos.vlpj", BackupA, 12)}},
        {L"C:\\p\\Fresh.vlpj", {Copy(L"C:\\p\\Fresh.vlpj", BackupA, 6)}},
        {L"C:\\p\\Elsewhere.vlpj", {Copy(L"C:\\p\\Elsewhere.vlpj", BackupB, 30)}},
        {L"C:\\p\\Never.vlpj", {Copy(L"C:\\p\\Never.vlpj", BackupA, 90)}, core::CopyInterval::Never()},
        {L"C:\\p\\Broken.vlpj", {notWholeButRecent}},
        {L"C:\\p\\Running.vlpj", {neverEnded}},
        {L"C:\\p\\Monthly.vlpj", {Copy(L"C:\\p\\Monthly.vlpj", BackupA, 12)}, core::CopyInterval{30}},
        {L"C:\\p\\Old.vlpj", {Copy(L"C:\\p\\Old.vlpj", BackupA, 8)}},
    };
    EXPECT_EQ(Names(core::CopiesToOffer(BackupA, projects, Now)),
              (std::vector<std::wstring>{L"C:\\p\\Photos.vlpj", L"C:\\p\\Broken.vlpj", L"C:\\p\\Running.vlpj",
                                         L"C:\\p\\Old.vlpj"}));
    // The drive found by its label and serial number, under whatever letter it has now.
    DriveIdentity elsewhere = BackupA;
    elsewhere.letter = L"K";
    EXPECT_EQ(core::CopiesToOffer(elsewhere, projects, Now).size(), 4u);
    // The offer carries the stored record, so its drive is the one written down at the copy, not
    // the one passed in with letter K.
    EXPECT_EQ(core::CopiesToOffer(elsewhere, projects, Now).front().record.drive.label, L"BACKUP-A");
}

// Label and serial number must both match. The first two cases each get one of them right and
// share the letter G, and still no project is offered.
TEST(CopiesToOffer, ADriveThatLooksLikeTheRecordedOneOnlyPartlyOrNotAtAllGetsNoOffer) {
    const std::vector<ProjectCopies> projects = {{L"C:\\p\\Photos.vlpj", {Copy(L"C:\\p\\Photos.vlpj", BackupA, 12)}}};
    const DriveIdentity cases[] = {
        {L"G", L"BACKUP-A", 0x99999999, {}},  // a stick labelled alike
        {L"G", L"OTHER", 0x1111AAAA, {}},
        {L"G", L"", 0, {}},  // says nothing of itself: never taken for another by its letter
    };
    for (const DriveIdentity& drive : cases) {
        SCOPED_TRACE(testing::PrintToString(drive.serial));
        EXPECT_TRUE(core::CopiesToOffer(drive, projects, Now).empty());
    }
}

TEST(ArrivalsSeen, AVolumeIsOfferedOncePerArrivalAndAgainOnlyAfterItWent) {
    core::ArrivalsSeen seen;
    // Bit 0 stands for A, so G is bit 6 and H is bit 7.
    const std::uint32_t g = 1u << 6, h = 1u << 7;
    EXPECT_EQ(seen.arrive(g), g);
    EXPECT_EQ(seen.arrive(g), 0u);  // the same arrival announced again
    // Only the bits that are new come back: G is already known, so the mask of both yields H
    // alone.
    EXPECT_EQ(seen.arrive(g | h), h);
    EXPECT_TRUE(seen.present(L'g'));
    // Forgetting the letter is what lets a later arrival be offered again; H stays known, so the
    // next call with both returns G only.
    seen.remove(g);
    EXPECT_FALSE(seen.present(L'G'));
    EXPECT_TRUE(seen.present(L'H'));
    EXPECT_EQ(seen.arrive(g | h), g);
    // The mask keeps bits 26 to 31, which must stay clear even when the caller sets all 32.
    EXPECT_EQ(seen.arrive(0xFFFFFFFFu) & ~((1u << 26) - 1), 0u);  // bits past Z are no drives
    EXPECT_EQ(core::LettersOfMask(g | h | 1u), (std::vector<wchar_t>{L'A', L'G', L'H'}));
}

// A project is judged by its newest whole copy on any drive, unlike an offer, which looks at one
// drive. Unsaved has no copies and gets no reminder.
TEST(RemindersDue, RemindsOfDueProjectsWhoseDrivesAreAllAwayAtMostOnceADay) {
    CopyRecord neverWhole = Copy(L"C:\\p\\Broken.vlpj", BackupB, 3, false);
    const std::vector<ProjectCopies> projects = {
        // Due on B, but copied whole to A three days ago: not due as a project.
        {L"C:\\p\\Rotated.vlpj", {Copy(L"C:\\p\\Rotated.vlpj", BackupA, 3), Copy(L"C:\\p\\Rotated.vlpj", BackupB, 40)}},
        {L"C:\\p\\Photos.vlpj", {Copy(L"C:\\p\\Photos.vlpj", BackupB, 14), Copy(L"C:\\p\\Photos.vlpj", BackupA, 20)}},
        {L"C:\\p\\Never.vlpj", {Copy(L"C:\\p\\Never.vlpj", BackupA, 90)}, core::CopyInterval::Never()},
        {L"C:\\p\\Broken.vlpj", {neverWhole}},
        {L"C:\\p\\Unsaved.vlpj", {}},
    };
    const auto names = [](const std::vector<core::Reminder>& reminders) {
        std::vector<std::wstring> paths;
        for (const auto& r : reminders) paths.push_back(r.project);
        return paths;
    };
    // No drive is present here, and a last reminder of 0 means that there was none yet.
    const auto all = core::RemindersDue(projects, {}, 0, Now);
    EXPECT_EQ(names(all), (std::vector<std::wstring>{L"C:\\p\\Photos.vlpj", L"C:\\p\\Broken.vlpj"}));
    // Photos counts from its newer copy, 14 days ago on B, not from the one 20 days ago on A.
    EXPECT_EQ(core::ReminderText(all), L"Photos has not been copied for 14 days\nBroken has never been copied whole");

    struct Case {
        const char* what;
        std::vector<DriveIdentity> present;
        std::int64_t lastReminder;
        std::size_t expected;
    };
    // With A present, Photos drops out because one of its drives is here, which leaves Broken.
    // Exactly 24 hours after the last reminder is late enough. A last reminder in the future is
    // ignored, otherwise a clock set back would silence reminders until it caught up.
    const Case cases[] = {
        {"one of its drives is here", {BackupA}, 0, 1},  // Broken's B is away still
        {"all drives here", {BackupA, BackupB}, 0, 0},
        {"reminded 23 hours ago", {}, Now - 23 * 3600, 0},
        {"reminded a day ago", {}, Now - Day, 2},
        {"the clock was set back past the last one", {}, Now + 3600, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::RemindersDue(projects, c.present, c.lastReminder, Now).size(), c.expected);
    }
}

TEST(NextReminderCheck, WakesWhenTheNextProjectFallsDueOrADayAfterTheLastReminder) {
    // Copied 5 days ago with 7 days allowed, so due in two days, which the limit of one day cuts
    // to Now + Day.
    const std::vector<ProjectCopies> dueInTwoDays = {{L"C:\\p\\A.vlpj", {Copy(L"C:\\p\\A.vlpj", BackupA, 5)}}};
    EXPECT_EQ(core::NextReminderCheck(dueInTwoDays, 0, Now), Now + Day);  // never more than a day ahead
    const std::vector<ProjectCopies> dueInAnHour = {
        {L"C:\\p\\A.vlpj", {Copy(L"C:\\p\\A.vlpj", BackupA, 7)}},
    };
    // The copy started exactly 7 days before Now, so dueAt equals Now, and the check made an hour
    // earlier must wake right then.
    const std::int64_t dueAt = dueInAnHour[0].drives[0].startedAt + 7 * Day;
    EXPECT_EQ(core::NextReminderCheck(dueInAnHour, 0, Now - 3600), dueAt);
    // The project is already due, but the reminder an hour ago holds the next one back for another
    // 23 hours.
    EXPECT_EQ(core::NextReminderCheck(dueInAnHour, Now - 3600, Now), Now - 3600 + Day);  // reminded an hour ago
    EXPECT_EQ(core::NextReminderCheck({}, 0, Now), Now + Day);
}

TEST(OfferText, NamesTheDriveTheProjectAndHowLongAgo) {
    struct Case {
        std::vector<core::OfferedCopy> offered;
        std::wstring text;
    };
    // A single project is named with its age, or with the fact that its last copy was not whole.
    // From two on, only their number is given.
    const Case cases[] = {
        {{{L"C:\\p\\Photos.vlpj", Copy(L"C:\\p\\Photos.vlpj", BackupA, 12)}},
         L"BACKUP-A is connected. Photos was last copied to it 12 days ago. Copy now?"},
        {{{L"C:\\p\\Photos.vlpj", Copy(L"C:\\p\\Photos.vlpj", BackupA, 0, false)}},
         L"BACKUP-A is connected. The last copy of Photos to it (today) was not whole. Copy now?"},
        {{{L"C:\\p\\A.vlpj", Copy(L"C:\\p\\A.vlpj", BackupA, 1)}, {L"C:\\p\\B.vlpj", Copy(L"C:\\p\\B.vlpj", BackupA, 9)}},
         L"BACKUP-A is connected. 2 projects are due for a copy to it. Copy one now?"},
    };
    for (const Case& c : cases) EXPECT_EQ(core::OfferText(BackupA, c.offered, Now), c.text);
    EXPECT_EQ(core::OfferedProjectLine({L"C:\\p\\A.vlpj", Copy(L"C:\\p\\A.vlpj", BackupA, 1)}, Now),
              L"A: last copied 1 day ago");
    EXPECT_EQ(core::OfferedProjectLine({L"C:\\p\\B.vlpj", Copy(L"C:\\p\\B.vlpj", BackupA, 3, false)}, Now),
              L"B: last copy 3 days ago not whole");
}

// The switch is matched in either case and must carry exactly one letter, which comes back as a
// capital. No letter, two letters or a digit give nullopt.
TEST(OfferedDrive, TheSwitchCarriesALetterAndAnythingElseIsNoSwitch) {
    EXPECT_EQ(core::OfferedDriveArgument(L'g'), L"/offered:G");
    struct Case {
        std::vector<std::wstring> arguments;
        std::optional<wchar_t> letter;
    };
    const Case cases[] = {
        {{L"C:\\p\\a.vlpj", L"/offered:G"}, L'G'},
        {{L"C:\\p\\a.vlpj", L"/OFFERED:h"}, L'H'},
        {{L"C:\\p\\a.vlpj"}, std::nullopt},
        {{L"C:\\p\\a.vlpj", L"/offered:"}, std::nullopt},
        {{L"C:\\p\\a.vlpj", L"/offered:GH"}, std::nullopt},
        {{L"C:\\p\\a.vlpj", L"/offered:1"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(core::OfferedDriveOf(c.arguments), c.letter);
    EXPECT_TRUE(core::IsWatcherStart({L"/WATCH"}));
    // Behind a project path the switch does not make it a watcher start, and an empty argument
    // list must be accepted too.
    EXPECT_FALSE(core::IsWatcherStart({L"C:\\p\\watch.vlpj", L"/watch"}));
    EXPECT_FALSE(core::IsWatcherStart({}));
}

}  // namespace
