// When a drive is due for a copy, how a project's copies per drive are kept,
// and the main window's lines for them.
#include "core/CopyDue.h"

#include <gtest/gtest.h>

#include "core/CopyLines.h"
#include "core/CopyRecordText.h"
#include "core/DriveRecords.h"

namespace {

using core::CopyInterval;
using core::CopyRecord;
using core::DriveIdentity;

constexpr std::int64_t Now = 1797552000;  // 2026-12-18T00:00:00Z
constexpr std::int64_t Day = 86400;

// The two drives differ in letter, label and serial number, so a record put to the wrong drive
// shows up whichever of them is compared.
const DriveIdentity BackupA{L"G", L"BACKUP-A", 0x1111AAAA, L""};
const DriveIdentity BackupB{L"H", L"BACKUP-B", 0x2222BBBB, L""};

// A copy onto `drive` that ended `endedAgo` days ago after ten minutes.
CopyRecord copy(const DriveIdentity& drive, std::int64_t endedAgo, bool whole = true) {
    // Both forms add up to 3,210 files: all there, or 3,209 there and one missing. lastWholeAt is
    // left at its default, so a test that needs an earlier whole copy sets it itself.
    CopyRecord r;
    r.project = L"C:\\Projects\\photos.vlpj";
    r.operation = L"Copy";
    r.drive = drive;
    r.endedAt = Now - endedAgo * Day;
    // Start and end differ by 600 seconds, which lets the tests below tell whether a start or an
    // end was kept.
    r.startedAt = r.endedAt - 600;
    r.ended = true;
    r.checked = true;
    r.there = whole ? 3210 : 3209;
    r.missing = whole ? 0 : 1;
    r.allThere = whole;
    return r;
}

TEST(CopyDue, ADriveIsDueOnceItsLastWholeCopyIsOlderThanTheInterval) {
    CopyRecord neverWhole = copy(BackupA, 1, false);
    CopyRecord wholeBefore = copy(BackupA, 1, false);
    // The failed copy of yesterday does not count; the days run from the whole one: 10 days ago
    // less the interval of 7 makes it due since 3 days.
    wholeBefore.lastWholeAt = Now - 10 * Day;
    // allThere stays true here, so this case shows that an unchecked copy is not taken as whole on
    // that flag alone.
    CopyRecord notChecked = copy(BackupA, 1);
    notChecked.checked = false;
    CopyRecord endNotSeen = copy(BackupA, 1);
    endNotSeen.ended = false;
    struct Case {
        const char* what;
        CopyRecord record;
        CopyInterval interval;
        bool due;
        // Empty both for a drive that is not due and for one due with no whole copy to count from;
        // zero means that it falls due today.
        std::optional<std::int64_t> since;
        const wchar_t* words;
    };
    const Case cases[] = {
        {"whole, within the interval", copy(BackupA, 6), {}, false, std::nullopt, L""},
        {"whole, on the day it falls due", copy(BackupA, 7), {}, true, 0, L"due today"},
        {"whole, long ago", copy(BackupA, 41), {}, true, 34, L"due since 34 days"},
        {"a day past its interval", copy(BackupA, 3), CopyInterval{2}, true, 1, L"due since 1 day"},
        {"never due", copy(BackupA, 400), CopyInterval::Never(), false, std::nullopt, L""},
        {"files missing, never whole", neverWhole, {}, true, std::nullopt, L"due now"},
        {"files missing, whole before", wholeBefore, {}, true, 3, L"due since 3 days"},
        {"not checked", notChecked, {}, true, std::nullopt, L"due now"},
        {"its end not seen", endNotSeen, {}, true, std::nullopt, L"due now"},
    };
    // The default interval acts as seven days: a copy 6 days old is not due, one of 7 days is due
    // today, and one of 41 days is due since 41 - 7 = 34 days.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::DueState due = core::DriveDue(c.record, c.interval, Now);
        EXPECT_EQ(due.due, c.due);
        EXPECT_EQ(due.dueSinceDays, c.since);
        EXPECT_EQ(core::DueText(due), c.words);
    }
}

TEST(DriveRecords, ADriveIsKnownByItsIdentityOrElseByItsLetter) {
    // The lower-case letter is deliberate: it must match the drive given as E below.
    const DriveIdentity letterOnly{L"e", L"", 0, L""};
    struct Case {
        const char* what;
        DriveIdentity a, b;
        bool same;
    };
    // Label and serial number must both agree, and then letter and volume path do not matter. The
    // letter decides only when neither drive has an identity, so a labelled drive at E is not the
    // unlabelled one known as E.
    const Case cases[] = {
        {"the same drive under another letter", BackupA, {L"K", L"BACKUP-A", 0x1111AAAA, L"x"}, true},
        {"another label", BackupA, {L"G", L"BACKUP-B", 0x1111AAAA, L""}, false},
        {"another serial number", BackupA, {L"G", L"BACKUP-A", 0x1111AAAB, L""}, false},
        {"no identity, the same letter", letterOnly, {L"E", L"", 0, L""}, true},
        {"no identity, another letter", letterOnly, {L"F", L"", 0, L""}, false},
        {"an identity at the letter of one without", letterOnly, {L"E", L"STICK", 0, L""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::SameDrive(c.a, c.b), c.same);
        // The key name must agree with SameDrive in both directions: otherwise one drive would be
        // kept under two names, or two drives would share one.
        EXPECT_EQ(core::DriveKeyName(c.a) == core::DriveKeyName(c.b), c.same);
        // A backslash separates the levels of a registry path, so it cannot be part of a key's
        // name.
        EXPECT_EQ(core::DriveKeyName(c.a).find(L'\\'), std::wstring::npos);
    }
}

TEST(DriveRecords, ACopyThatIsNotWholeKeepsTheStartOfTheDrivesLastWholeCopy) {
    CopyRecord failedBeforeWhole = copy(BackupA, 20, false);
    // This record was not whole itself but remembers a whole copy from 30 days ago, which must be
    // handed on through a second failure.
    failedBeforeWhole.lastWholeAt = Now - 30 * Day;
    // It has the same start as wasWhole, which marks the two as one copy. The whole copy that
    // wasWhole remembers is this very one, now found incomplete, so it must not be handed on and
    // the result is 0.
    CopyRecord checkedAgain = copy(BackupA, 2, false);  // the same copy, found not whole later
    CopyRecord wasWhole = copy(BackupA, 2);
    wasWhole.lastWholeAt = wasWhole.startedAt;
    struct Case {
        const char* what;
        CopyRecord record;
        std::optional<CopyRecord> earlier;
        std::int64_t lastWholeAt;
    };
    const Case cases[] = {
        {"a whole copy is its own", copy(BackupA, 2), copy(BackupA, 9, false), copy(BackupA, 2).startedAt},
        {"after a whole copy", copy(BackupA, 2, false), copy(BackupA, 9), copy(BackupA, 9).startedAt},
        {"after one that was not whole either", copy(BackupA, 2, false), failedBeforeWhole, Now - 30 * Day},
        {"the drive's first copy", copy(BackupA, 2, false), std::nullopt, 0},
        {"the same copy checked again", checkedAgain, wasWhole, 0},
    };
    // The time carried over is the start of the whole copy, not its end: for the copy that ended 9
    // days ago it is 600 seconds before that. Zero means no whole copy is known.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::WithLastWhole(c.record, c.earlier).lastWholeAt, c.lastWholeAt);
    }
}

TEST(DriveRecords, EachDriveOnceTheMostRecentFirstAndTheOlderFormStandsForItsDrive) {
    // Stored before drives had keys of their own: the project's last copy.
    const CopyRecord older = copy(BackupA, 12);
    // BACKUP-A has no record of its own here, so the project's last copy is added for it, behind
    // the more recent copy to BACKUP-B.
    auto drives = core::DrivesMostRecentFirst({copy(BackupB, 3)}, older);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].drive.label, L"BACKUP-B");
    EXPECT_EQ(drives[1].drive.label, L"BACKUP-A");
    EXPECT_EQ(drives[1].startedAt, older.startedAt);
    // The project's last copy is also its drive's: that drive is listed once.
    drives = core::DrivesMostRecentFirst({copy(BackupA, 5), copy(BackupB, 3)}, copy(BackupB, 3));
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].drive.label, L"BACKUP-B");
    // Letter Z does not hinder the look-up, since label and serial number match; the drive at G
    // without an identity, asked for below, is not found although BACKUP-A was at G.
    ASSERT_TRUE(core::RecordOfDrive(drives, {L"Z", L"BACKUP-A", 0x1111AAAA, L""}));
    EXPECT_EQ(core::RecordOfDrive(drives, BackupA)->startedAt, copy(BackupA, 5).startedAt);
    EXPECT_FALSE(core::RecordOfDrive(drives, {L"G", L"", 0, L""}));
}

TEST(CopyLines, OneSentenceForOneDriveALinePerDriveForSeveralAndTheRestSummed) {
    const auto wholeLines = [](const std::vector<core::NamedLine>& lines) {
        std::vector<std::wstring> texts;
        for (const auto& line : lines) texts.push_back(line.whole());
        return texts;
    };
    using Texts = std::vector<std::wstring>;
    EXPECT_EQ(wholeLines(core::ProjectCopyLines({}, {}, Now, false)), Texts{L"Not copied yet"});
    // Nine days less the default seven gives the second line; with an interval of 14 days below,
    // that line is absent.
    EXPECT_EQ(wholeLines(core::ProjectCopyLines({copy(BackupA, 9)}, {}, Now, false)),
              (Texts{L"Last copied 9 days ago to BACKUP-A: all 3,210 files there", L"Due since 2 days"}));
    EXPECT_EQ(wholeLines(core::ProjectCopyLines({copy(BackupA, 9)}, CopyInterval{14}, Now, false)),
              Texts{L"Last copied 9 days ago to BACKUP-A: all 3,210 files there"});
    CopyRecord copying = copy(BackupA, 0);
    // A record without an end reads as "copying..." when the last argument says that a copy is
    // under way.
    copying.ended = false;
    const std::vector<CopyRecord> drives{copying, copy(BackupB, 41), copy({L"K", L"", 0, L""}, 50, false)};
    // A drive with a whole copy that is due shows its age and the due text without the file count,
    // while an incomplete copy keeps its counts. The third drive has no label and is named by its
    // letter.
    EXPECT_EQ(wholeLines(core::ProjectCopyLines(drives, {}, Now, true)),
              (Texts{L"BACKUP-A: copying...", L"BACKUP-B: 41 days ago, due since 34 days",
                     L"drive K: 50 days ago, 3,209 of 3,210 files there, 1 file missing; due now"}));
    const auto lines = core::ProjectCopyLines({copy(BackupA, 3), copy(BackupB, 41)}, {}, Now, false);
    EXPECT_EQ(wholeLines(lines),
              (Texts{L"BACKUP-A: 3 days ago, all 3,210 files there", L"BACKUP-B: 41 days ago, due since 34 days"}));
    // The label stays the part that may be shortened.
    EXPECT_EQ(lines[1].name, L"BACKUP-B");
    // The line break stands between the lines only, with none after the last.
    EXPECT_EQ(core::WholeLines(lines),
              L"BACKUP-A: 3 days ago, all 3,210 files there\r\nBACKUP-B: 41 days ago, due since 34 days");

    // The name is held apart from the text before and after it, so each of these reads "X: 3 days
    // ago".
    const std::vector<core::NamedLine> four(4, core::NamedLine{{L"", L": 3 days ago"}, L"X"});
    struct Case {
        std::size_t lines, rows;
        bool perDrive;
        Texts shown;
    };
    const Case cases[] = {
        {2, 2, true, {L"X: 3 days ago", L"X: 3 days ago"}},
        {4, 2, true, {L"X: 3 days ago", L"X: 3 days ago; and 2 more drives"}},
        {2, 1, true, {L"X: 3 days ago; and 1 more drive"}},
        {3, 0, true, {L"X: 3 days ago; and 2 more drives"}},
        {2, 1, false, {L"X: 3 days ago; x: 3 days ago"}},
    };
    // The last row takes one line and the count of those left over: four lines in two rows show
    // two and "2 more drives". No rows are treated as one row. Lines that are not per drive are
    // joined instead, the second starting in lower case.
    for (const Case& c : cases) {
        // The trace number puts lines before rows: 42 is four lines in two rows.
        SCOPED_TRACE(c.lines * 10 + c.rows);
        const auto shown =
            core::LinesInRows({four.begin(), four.begin() + static_cast<std::ptrdiff_t>(c.lines)}, c.rows, c.perDrive);
        EXPECT_EQ(wholeLines(shown), c.shown);
        // Even a summed or joined line keeps its name apart, so the label can still be shortened.
        for (const auto& line : shown) EXPECT_EQ(line.name, L"X");
    }
}

}  // namespace
