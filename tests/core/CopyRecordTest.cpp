/*
 * Checks the sentences shown about a project's last copy and the stored form of the record behind
 * them. Most tests start from a copy that went well an hour or some days before a fixed Now and
 * change a few fields. The text tests compare whole sentences; the store tests turn a record into
 * named string values, put them in a map in place of real storage, and read them back through a
 * lookup function. Some then remove or spoil values to pin what a record still says when part of
 * it is absent or unreadable.
 */
#include "core/CopyRecordText.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using core::CopyRecord;

constexpr std::int64_t Now = 1797552000;  // 2026-12-18T00:00:00Z
constexpr std::int64_t Hour = 3600, Day = 86400;

// The age is that of the end, and the start lies ten minutes earlier. This tells the two apart: a
// copy that ended 30 seconds ago must read "just now", not ten minutes.
CopyRecord copied(std::int64_t endedAgo) {
    CopyRecord r;
    r.project = L"C:\\Projects\\photos.vlpj";
    r.startedAt = Now - endedAgo - 600;
    r.operation = L"Copy";
    r.processing = L"/OverwriteOlder";
    r.drive = {L"F", L"BACKUP-A", 0x1234ABCD, L""};
    r.ended = true;
    r.endedAt = Now - endedAgo;
    r.checked = true;
    r.allThere = true;
    r.there = 3210;
    return r;
}

TEST(CopyRecordText, SaysWhenWhereAndWhetherEverythingLanded) {
    struct Case {
        const char* what;
        std::optional<CopyRecord> record;
        bool watching;
        const wchar_t* expected;
    };
    // The total in the sentence is the sum of the counts: 3,208 there and 2 missing make 3,210.
    CopyRecord missing = copied(2 * Hour);
    missing.allThere = false;
    missing.there = 3208;
    missing.missing = 2;
    // One missing and one of another size still add up to 3,210, and both take the singular.
    CopyRecord oneMissing = missing;
    oneMissing.missing = 1;
    oneMissing.sizeDiffers = 1;
    // allThere stays true, yet the sentence must not say "all": the 4 files of another size raise
    // the total to 3,214.
    CopyRecord kept = copied(5 * 60);
    kept.sizeDiffers = 4;
    kept.mayDiffer = true;
    CopyRecord noLabel = copied(Day);
    noLabel.drive.label.clear();
    // An exit code other than 0 is added in brackets and leaves the finding about the files as it
    // is.
    CopyRecord failedExit = copied(30);
    failedExit.exitCode = 1;
    // Used with and without watching. The end time is still filled in but must be ignored while
    // ended is false, so the age comes from the start, 3 hours ago.
    CopyRecord running = copied(0);
    running.ended = false;
    running.startedAt = Now - 3 * Hour;
    CopyRecord moved = copied(3 * Day);
    moved.operation = L"Move";
    moved.there = 12;
    // For a move, missing counts folders and leftBehind counts files, so no "x of y files" is
    // given.
    CopyRecord leftBehind = moved;
    leftBehind.allThere = false;
    leftBehind.leftBehind = 1;
    leftBehind.missing = 2;
    // Unreadable counts folders, so it does not enter the file total: 1 of 1 file, not 1 of 3.
    CopyRecord unreadable = copied(Hour);
    unreadable.allThere = false;
    unreadable.there = 1;
    unreadable.unreadable = 2;
    // A replaced file belongs to the total, giving 1 of 2. The 3 folders not checked do not.
    CopyRecord replaced = copied(Hour);
    replaced.allThere = false;
    replaced.there = 1;
    replaced.replaced = 1;
    replaced.notChecked = 3;
    CopyRecord contradicting = copied(Hour);  // "all there" beside a count against it is not believed
    contradicting.unreadable = 1;
    CopyRecord unknownExit = copied(30);
    unknownExit.exitCodeKnown = false;
    // allThere is still true from the base record but must not be believed without a check, so
    // only the exit code is left to tell.
    CopyRecord unknownUnchecked = unknownExit;
    unknownUnchecked.checked = false;
    // A test writes nothing to the drive, so the sentence says "on" instead of "to" and reports
    // the exit code.
    CopyRecord tested = copied(Hour);
    tested.operation = L"Test";
    tested.checked = false;
    tested.exitCode = 1;
    // driveAtCheck gives the reason why there was no check, and this takes the place of any file
    // counts.
    CopyRecord notConnected = copied(30);
    notConnected.checked = false;
    notConnected.allThere = false;
    notConnected.there = 0;
    notConnected.driveAtCheck = core::DriveFound::NotConnected;
    CopyRecord notAnswering = notConnected;
    notAnswering.driveAtCheck = core::DriveFound::NotAnswering;
    notAnswering.exitCode = 3;
    const Case cases[] = {
        {"never", std::nullopt, false, L"Not copied yet"},
        {"drive not connected", notConnected, false, L"Last copy just now to BACKUP-A: not connected, not checked"},
        {"drive silent", notAnswering, false, L"Last copy just now to BACKUP-A: did not answer, not checked (exit code 3)"},
        {"all there", copied(3 * Day + 5 * Hour), false, L"Last copied 3 days ago to BACKUP-A: all 3,210 files there"},
        {"missing", missing, false, L"Last copy 2 hours ago to BACKUP-A: 3,208 of 3,210 files there, 2 files missing"},
        {"one missing, one differs", oneMissing, false, L"Last copy 2 hours ago to BACKUP-A: 3,208 of 3,210 files there, 1 file missing, 1 differs in size"},
        {"kept at another size", kept, false, L"Last copy 5 minutes ago to BACKUP-A: 3,210 of 3,214 files there, 4 kept at another size by Overwrite Older"},
        {"no label", noLabel, false, L"Last copied 1 day ago to drive F: all 3,210 files there"},
        {"exit code", failedExit, false, L"Last copied just now to BACKUP-A: all 3,210 files there (exit code 1)"},
        {"exit code not read", unknownExit, false, L"Last copied just now to BACKUP-A: all 3,210 files there (exit code unknown)"},
        {"exit code not read, not checked", unknownUnchecked, false, L"Last copy just now to BACKUP-A: exit code unknown"},
        {"running", running, true, L"Copying to BACKUP-A..."},
        {"end not seen", running, false, L"Copy started 3 hours ago to BACKUP-A, its end was not seen"},
        {"moved", moved, false, L"Last moved 3 days ago to BACKUP-A: all 12 files there"},
        {"move left some", leftBehind, false, L"Last move 3 days ago to BACKUP-A: 2 folders missing, 1 file left behind"},
        {"tested", tested, false, L"Last test 1 hour ago on BACKUP-A: exit code 1"},
        {"unreadable", unreadable, false, L"Last copy 1 hour ago to BACKUP-A: 1 of 1 file there, 2 folders could not be read"},
        {"replaced, not checked", replaced, false, L"Last copy 1 hour ago to BACKUP-A: 1 of 2 files there, 1 replaced by another folder's file, 3 folders not checked"},
        {"contradicting", contradicting, false, L"Last copy 1 hour ago to BACKUP-A: 3,210 of 3,210 files there, 1 folder could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::LastCopyText(c.record, Now, c.watching), c.expected);
    }
}

TEST(CopyRecordText, SaysWhenTheProjectsFoldersAreNotThoseOfItsLastCopy) {
    CopyRecord record = copied(Hour);
    // listed holds the folder names and folders their full number. The comparison is trusted only
    // while the two agree.
    record.listed = {L"C:\\root\\Alpha", L"C:\\root\\Gamma"};
    record.folders = 2;
    // Three folders copied but two names kept: Beta could be the third, so nothing may be said
    // about a difference.
    CopyRecord cut = record;
    cut.folders = 3;
    CopyRecord running = record;
    running.ended = false;
    struct Case {
        const char* what;
        std::optional<CopyRecord> record;
        std::vector<std::wstring> project;
        const wchar_t* expected;
    };
    // Folders new to the project are counted against its present list. With another root two are
    // new and two are gone, but only the new ones are mentioned; removed folders are named when
    // none is new.
    const Case cases[] = {
        {"the same, in another case and order", record, {L"c:\\root\\gamma", L"C:\\root\\Alpha"}, L""},
        {"two added", record, {L"C:\\root\\Alpha", L"C:\\root\\Beta", L"C:\\root\\Gamma", L"C:\\root\\Delta"}, L"2 of 4 folders not in that copy"},
        {"another root", record, {L"D:\\root\\Alpha", L"D:\\root\\Gamma"}, L"2 of 2 folders not in that copy"},
        {"one removed", record, {L"C:\\root\\Gamma"}, L"1 folder of that copy no longer listed"},
        {"none left", record, {}, L"2 folders of that copy no longer listed"},
        {"a record that lost some", cut, {L"C:\\root\\Beta"}, L""},
        {"still copying", running, {L"C:\\root\\Beta"}, L""},
        {"never copied", std::nullopt, {L"C:\\root\\Beta"}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::ProjectDiffersText(c.record, c.project), c.expected);
    }
}

// Seconds are dropped once hours are shown, so 2 h 5 min 59 s reads "2 h 5 min". Small exit codes
// are decimal, large ones hexadecimal.
TEST(CopyRecordText, ToolEndAndOtherDrive) {
    EXPECT_EQ(core::ToolEndedLine(12 * 60 + 3, 0), L"TeraCopy ended after 12 min 3 s, exit code 0");
    EXPECT_EQ(core::ToolEndedLine(0, 1), L"TeraCopy ended after 0 s, exit code 1");
    EXPECT_EQ(core::ToolEndedLine(2 * Hour + 5 * 60 + 59, 0xC0000005u), L"TeraCopy ended after 2 h 5 min, exit code 0xC0000005");
    EXPECT_EQ(core::ToolEndedLine(4, std::nullopt), L"TeraCopy ended after 4 s, exit code unknown");
    const core::DriveIdentity last{L"F", L"BACKUP-A", 1, L""};
    // The second argument is the letter the earlier drive has now; an empty one, as in the last
    // check, means that it is not connected.
    EXPECT_EQ(core::OtherDriveWarning(last, L"G"), L"This project was last copied to BACKUP-A (now G:), not to the target drive");
    EXPECT_EQ(core::DriveNotCheckedLine(last, core::DriveFound::NotConnected), L"BACKUP-A is not connected: not checked");
    EXPECT_EQ(core::DriveNotCheckedLine({L"E", L"", 0, L""}, core::DriveFound::NotAnswering), L"drive E did not answer: not checked");
    EXPECT_EQ(core::OtherDriveWarning(last, L""), L"This project was last copied to BACKUP-A (not connected), not to the target drive");
}

// Each count gets its own value, so that two fields swapped on the way to the store or back would
// show.
TEST(CopyRecordStore, ValuesReadBackAsTheRecordTheyWere) {
    CopyRecord record = copied(Hour);
    record.folders = 3;
    record.files = 3211;
    record.bytes = 5'000'000'000ull;
    record.exitCode = 3;
    record.missing = 1;
    record.unreadable = 2;
    record.replaced = 4;
    record.notChecked = 5;
    record.allThere = false;
    record.drive.volumePath = L"\\\\?\\Volume{0}\\";
    record.listed = {L"C:\\Photos\\2024", L"\\\\nas\\share\\Drafts", L"D:"};
    record.tool = L"C:\\Program Files\\TeraCopy\\TeraCopy.exe";
    record.lastWholeAt = Now - 9 * Day;
    std::map<std::wstring, std::wstring> stored;
    for (const auto& [name, value] : core::RecordValues(record)) stored[name] = value;
    // Now less one hour since the end and ten minutes of copying gives 22:50 on the day before.
    EXPECT_EQ(stored[L"Started"], L"2026-12-17T22:50:00Z");
    EXPECT_EQ(stored[L"DriveSerial"], L"1234ABCD");
    EXPECT_EQ(stored[L"Check"], L"problems");
    // These folders share no parent, so they are stored in full. Windows allows no "|" in a file
    // name, which makes it usable as the separator.
    EXPECT_EQ(stored[L"Listed"], L"C:\\Photos\\2024|\\\\nas\\share\\Drafts|D:");
    EXPECT_EQ(stored[L"LastWhole"], L"2026-12-09T00:00:00Z");
    const auto read = core::RecordFromValues([&](const wchar_t* name) -> std::optional<std::wstring> {
        const auto found = stored.find(name);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->listed, record.listed);
    // Comparing the stored values of both records covers the fields that are written, without
    // naming them one by one.
    EXPECT_EQ(core::RecordValues(*read), core::RecordValues(record));
    // 3,210 there, 1 missing and 4 replaced make 3,215. The files field, 3,211, is not the total
    // used here.
    EXPECT_EQ(core::LastCopyText(read, Now, false),
              L"Last copy 1 hour ago to BACKUP-A: 3,210 of 3,215 files there, 1 file missing, 4 replaced by another folder's "
              L"file, 2 folders could not be read, 5 folders not checked (exit code 3)");

    // A record without its project or its start is no record; a value that
    // cannot be read counts as absent.
    for (const wchar_t* spoilt : {L"Project", L"Started"}) {
        // A fresh copy for each round, so that only one value is spoilt at a time.
        auto broken = stored;
        broken[spoilt] = L"";
        // operator[] hands back an empty string for a name that is not in the map, so this lookup
        // does not return nullopt as the one above does.
        EXPECT_FALSE(core::RecordFromValues([&](const wchar_t* name) { return std::optional(broken[name]); }));
    }
    auto garbled = stored;
    garbled[L"Ended"] = L"yesterday";
    garbled[L"FilesThere"] = L"many";
    const auto partial = core::RecordFromValues([&](const wchar_t* name) { return std::optional(garbled[name]); });
    ASSERT_TRUE(partial);
    // An end that cannot be parsed makes the copy count as not ended, and an unreadable count
    // becomes 0, but the record itself survives.
    EXPECT_FALSE(partial->ended);
    EXPECT_EQ(partial->there, 0u);

    // A check the drive prevented reads back as such.
    for (const core::DriveFound found : {core::DriveFound::NotConnected, core::DriveFound::NotAnswering}) {
        CopyRecord unchecked = copied(Hour);
        unchecked.checked = unchecked.allThere = false;
        unchecked.driveAtCheck = found;
        std::map<std::wstring, std::wstring> values;
        for (const auto& [name, value] : core::RecordValues(unchecked)) values[name] = value;
        const auto back = core::RecordFromValues([&](const wchar_t* name) { return std::optional(values[name]); });
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->checked);
        EXPECT_EQ(back->driveAtCheck, found);
    }

    // An exit code that was not read stays unknown, never 0.
    record.exitCodeKnown = false;
    // Set to 0 on purpose: if only the number were stored, an unread code would come back as
    // success.
    record.exitCode = 0;
    stored.clear();
    for (const auto& [name, value] : core::RecordValues(record)) stored[name] = value;
    EXPECT_EQ(stored[L"ExitCode"], L"unknown");
    const auto unknown = core::RecordFromValues([&](const wchar_t* name) { return std::optional(stored[name]); });
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->exitCodeKnown);
    EXPECT_EQ(core::LastCopyText(unknown, Now, false),
              L"Last copy 1 hour ago to BACKUP-A: 3,210 of 3,215 files there, 1 file missing, 4 replaced by another folder's "
              L"file, 2 folders could not be read, 5 folders not checked (exit code unknown)");
}

using StoredValues = std::map<std::wstring, std::wstring>;
StoredValues storedValues(const CopyRecord& record) {
    StoredValues stored;
    for (const auto& [name, value] : core::RecordValues(record)) stored[name] = value;
    return stored;
}
// Names that were erased give nullopt, so the tests below can imitate records written without some
// values.
std::optional<CopyRecord> readBack(const StoredValues& stored) {
    return core::RecordFromValues([&](const wchar_t* name) -> std::optional<std::wstring> {
        const auto found = stored.find(name);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    });
}

TEST(CopyRecordStore, TheListedFoldersAreStoredBelowTheirParentOnceAndBounded) {
    CopyRecord record = copied(Hour);
    record.listed = {L"C:\\Users\\me\\Photos", L"C:\\Users\\me\\Music\\2024", L"C:\\Users\\me\\Docs"};
    record.folders = 3;
    StoredValues stored = storedValues(record);
    // The common parent is stored once with its closing backslash, so putting it before each entry
    // restores the full path. Music\2024 keeps its own subfolder.
    EXPECT_EQ(stored[L"ListedIn"], L"C:\\Users\\me\\");
    EXPECT_EQ(stored[L"Listed"], L"Photos|Music\\2024|Docs");
    ASSERT_TRUE(readBack(stored));
    EXPECT_EQ(readBack(stored)->listed, record.listed);
    EXPECT_EQ(readBack(stored)->foldersNotListed(), 0u);

    // Too many to keep: the first ones are kept, and the record knows of the others.
    record.listed.clear();
    // Even without the common parent these names and their separators come to about 17,900
    // characters.
    for (int i = 0; i < 1000; ++i) record.listed.push_back(L"C:\\root\\Folder number " + std::to_wstring(i));
    record.folders = record.listed.size();
    stored = storedValues(record);
    EXPECT_LE(stored[L"Listed"].size(), core::MaxListedCharacters);
    const auto cut = readBack(stored);
    ASSERT_TRUE(cut);
    // Makes sure that a useful number of names is kept, and that back() below has an element to
    // return.
    ASSERT_GT(cut->listed.size(), 100u);
    // The last name kept equals the one at the same place in the original, so the cut falls
    // between names and not inside one.
    EXPECT_EQ(cut->listed.back(), record.listed[cut->listed.size() - 1]);
    EXPECT_EQ(cut->foldersNotListed(), 1000u - cut->listed.size());

    // Stored before the folders were kept: none known, all of them not listed.
    stored.erase(L"ListedIn");
    stored.erase(L"Listed");
    // The folder count is stored apart from the names, so 1,000 less 0 known names leaves all
    // 1,000.
    EXPECT_EQ(readBack(stored)->foldersNotListed(), 1000u);
}

TEST(CopyRecordStore, AnOlderRecordReadsBackWhatItSaidButSizesKeptAreNotAllThere) {
    StoredValues stored = storedValues(copied(Hour));
    stored.erase(L"Replaced");
    stored.erase(L"Unreadable");
    stored.erase(L"NotChecked");
    stored.erase(L"ListedIn");
    // Absent counts read as zero, so they do not cast doubt on a check that found everything.
    EXPECT_EQ(core::LastCopyText(readBack(stored), Now, false), L"Last copied 1 hour ago to BACKUP-A: all 3,210 files there");
    // This check value claims "all there", but the 2 files of another size must still turn the
    // sentence into 3,210 of 3,212.
    stored[L"Check"] = L"all there, sizes may differ";
    stored[L"SizeDiffers"] = L"2";
    EXPECT_EQ(core::LastCopyText(readBack(stored), Now, false),
              L"Last copy 1 hour ago to BACKUP-A: 3,210 of 3,212 files there, 2 kept at another size by Overwrite Older");
    // The processing switch picks the wording: files can be kept at another size by Overwrite
    // Older, while under /OverwriteAll the same count is a plain difference.
    stored[L"Processing"] = L"/OverwriteAll";
    EXPECT_EQ(core::LastCopyText(readBack(stored), Now, false),
              L"Last copy 1 hour ago to BACKUP-A: 3,210 of 3,212 files there, 2 differ in size");
}

// A Windows path names the same project in either case, so both spellings must lead to one key.
// The name has 16 characters even for an empty path.
TEST(CopyRecordStore, KeyNamesIgnoreCaseAndOldestRecordsGoFirst) {
    EXPECT_EQ(core::RecordKeyName(L"C:\\Projects\\Photos.vlpj"), core::RecordKeyName(L"c:\\projects\\PHOTOS.VLPJ"));
    EXPECT_NE(core::RecordKeyName(L"C:\\Projects\\Photos.vlpj"), core::RecordKeyName(L"C:\\Projects\\Photos2.vlpj"));
    EXPECT_EQ(core::RecordKeyName(L"").size(), 16u);
    // Two may stay: the newest, 40 and 30, are kept, and 10 and 20 are returned with the oldest
    // first.
    EXPECT_EQ(core::RecordsToDrop({{L"a", 30}, {L"b", 10}, {L"c", 20}, {L"d", 40}}, 2),
              (std::vector<std::wstring>{L"b", L"c"}));
    EXPECT_TRUE(core::RecordsToDrop({{L"a", 30}}, 2).empty());
    // Time 0 is a valid result and must differ from the empty result of a failed parse.
    EXPECT_EQ(core::ParseUtcTimestamp(L"1970-01-01T00:00:00Z"), 0);
    EXPECT_EQ(core::ParseUtcTimestamp(L"2026-12-18T00:00:00Z"), Now);
    EXPECT_EQ(core::UtcTimestamp(Now + 59), L"2026-12-18T00:00:59Z");
    // Rejected and not adjusted: February 30 must not roll over into March, nor hour 24 into the
    // next day, and a space is not taken for the T.
    for (const wchar_t* bad : {L"2026-02-30T00:00:00Z", L"2026-12-18 00:00:00Z", L"2026-12-18T24:00:00Z", L""})
        EXPECT_FALSE(core::ParseUtcTimestamp(bad)) << bad;
}

}  // namespace
