#include "core/CopyRecord.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using core::CopyRecord;

constexpr std::int64_t Now = 1797552000;  // 2026-12-18T00:00:00Z
constexpr std::int64_t Hour = 3600, Day = 86400;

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
    CopyRecord missing = copied(2 * Hour);
    missing.allThere = false;
    missing.there = 3208;
    missing.missing = 2;
    CopyRecord oneMissing = missing;
    oneMissing.missing = 1;
    oneMissing.sizeDiffers = 1;
    CopyRecord kept = copied(5 * 60);
    kept.sizeDiffers = 4;
    kept.mayDiffer = true;
    CopyRecord noLabel = copied(Day);
    noLabel.drive.label.clear();
    CopyRecord failedExit = copied(30);
    failedExit.exitCode = 1;
    CopyRecord running = copied(0);
    running.ended = false;
    running.startedAt = Now - 3 * Hour;
    CopyRecord moved = copied(3 * Day);
    moved.operation = L"Move";
    moved.there = 12;
    CopyRecord leftBehind = moved;
    leftBehind.allThere = false;
    leftBehind.leftBehind = 1;
    leftBehind.missing = 2;
    CopyRecord unknownExit = copied(30);
    unknownExit.exitCodeKnown = false;
    CopyRecord unknownUnchecked = unknownExit;
    unknownUnchecked.checked = false;
    CopyRecord tested = copied(Hour);
    tested.operation = L"Test";
    tested.checked = false;
    tested.exitCode = 1;
    const Case cases[] = {
        {"never", std::nullopt, false, L"Not copied yet"},
        {"all there", copied(3 * Day + 5 * Hour), false, L"Last copied 3 days ago to BACKUP-A: all 3,210 files there"},
        {"missing", missing, false, L"Last copy 2 hours ago to BACKUP-A: 2 files missing"},
        {"one missing, one differs", oneMissing, false, L"Last copy 2 hours ago to BACKUP-A: 1 file missing, 1 differs in size"},
        {"kept at another size", kept, false, L"Last copied 5 minutes ago to BACKUP-A: all 3,210 files there, 4 kept at another size"},
        {"no label", noLabel, false, L"Last copied 1 day ago to drive F: all 3,210 files there"},
        {"exit code", failedExit, false, L"Last copied just now to BACKUP-A: all 3,210 files there (exit code 1)"},
        {"exit code not read", unknownExit, false, L"Last copied just now to BACKUP-A: all 3,210 files there (exit code unknown)"},
        {"exit code not read, not checked", unknownUnchecked, false, L"Last copy just now to BACKUP-A: exit code unknown"},
        {"running", running, true, L"Copying to BACKUP-A..."},
        {"end not seen", running, false, L"Copy started 3 hours ago to BACKUP-A, its end was not seen"},
        {"moved", moved, false, L"Last moved 3 days ago to BACKUP-A: all 12 files there"},
        {"move left some", leftBehind, false, L"Last move 3 days ago to BACKUP-A: 2 folders missing, 1 file left behind"},
        {"tested", tested, false, L"Last test 1 hour ago on BACKUP-A: exit code 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::LastCopyText(c.record, Now, c.watching), c.expected);
    }
}

TEST(CopyRecordText, ToolEndAndOtherDrive) {
    EXPECT_EQ(core::ToolEndedLine(12 * 60 + 3, 0), L"TeraCopy ended after 12 min 3 s, exit code 0");
    EXPECT_EQ(core::ToolEndedLine(0, 1), L"TeraCopy ended after 0 s, exit code 1");
    EXPECT_EQ(core::ToolEndedLine(2 * Hour + 5 * 60 + 59, 0xC0000005u), L"TeraCopy ended after 2 h 5 min, exit code 0xC0000005");
    EXPECT_EQ(core::ToolEndedLine(4, std::nullopt), L"TeraCopy ended after 4 s, exit code unknown");
    const core::DriveIdentity last{L"F", L"BACKUP-A", 1, L""};
    EXPECT_EQ(core::OtherDriveWarning(last, L"G"), L"This project was last copied to BACKUP-A (now G:), not to the target drive");
    EXPECT_EQ(core::OtherDriveWarning(last, L""), L"This project was last copied to BACKUP-A (not connected), not to the target drive");
}

TEST(CopyRecordStore, ValuesReadBackAsTheRecordTheyWere) {
    CopyRecord record = copied(Hour);
    record.folders = 3;
    record.files = 3211;
    record.bytes = 5'000'000'000ull;
    record.exitCode = 3;
    record.missing = 1;
    record.allThere = false;
    record.drive.volumePath = L"\\\\?\\Volume{0}\\";
    record.listed = {L"C:\\Photos\\2024", L"\\\\nas\\share\\Drafts", L"D:"};
    record.tool = L"C:\\Program Files\\TeraCopy\\TeraCopy.exe";
    std::map<std::wstring, std::wstring> stored;
    for (const auto& [name, value] : core::RecordValues(record)) stored[name] = value;
    EXPECT_EQ(stored[L"Started"], L"2026-12-17T22:50:00Z");
    EXPECT_EQ(stored[L"DriveSerial"], L"1234ABCD");
    EXPECT_EQ(stored[L"Check"], L"problems");
    EXPECT_EQ(stored[L"Listed"], L"C:\\Photos\\2024|\\\\nas\\share\\Drafts|D:");
    const auto read = core::RecordFromValues([&](const wchar_t* name) -> std::optional<std::wstring> {
        const auto found = stored.find(name);
        if (found == stored.end()) return std::nullopt;
        return found->second;
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->listed, record.listed);
    EXPECT_EQ(core::RecordValues(*read), core::RecordValues(record));
    EXPECT_EQ(core::LastCopyText(read, Now, false), L"Last copy 1 hour ago to BACKUP-A: 1 file missing (exit code 3)");

    // A record without its project or its start is no record; a value that
    // cannot be read counts as absent.
    for (const wchar_t* spoilt : {L"Project", L"Started"}) {
        auto broken = stored;
        broken[spoilt] = L"";
        EXPECT_FALSE(core::RecordFromValues([&](const wchar_t* name) { return std::optional(broken[name]); }));
    }
    auto garbled = stored;
    garbled[L"Ended"] = L"yesterday";
    garbled[L"FilesThere"] = L"many";
    const auto partial = core::RecordFromValues([&](const wchar_t* name) { return std::optional(garbled[name]); });
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->ended);
    EXPECT_EQ(partial->there, 0u);

    // An exit code that was not read stays unknown, never 0.
    record.exitCodeKnown = false;
    record.exitCode = 0;
    stored.clear();
    for (const auto& [name, value] : core::RecordValues(record)) stored[name] = value;
    EXPECT_EQ(stored[L"ExitCode"], L"unknown");
    const auto unknown = core::RecordFromValues([&](const wchar_t* name) { return std::optional(stored[name]); });
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->exitCodeKnown);
    EXPECT_EQ(core::LastCopyText(unknown, Now, false), L"Last copy 1 hour ago to BACKUP-A: 1 file missing (exit code unknown)");
}

TEST(CopyRecordStore, KeyNamesIgnoreCaseAndOldestRecordsGoFirst) {
    EXPECT_EQ(core::RecordKeyName(L"C:\\Projects\\Photos.vlpj"), core::RecordKeyName(L"c:\\projects\\PHOTOS.VLPJ"));
    EXPECT_NE(core::RecordKeyName(L"C:\\Projects\\Photos.vlpj"), core::RecordKeyName(L"C:\\Projects\\Photos2.vlpj"));
    EXPECT_EQ(core::RecordKeyName(L"").size(), 16u);
    EXPECT_EQ(core::RecordsToDrop({{L"a", 30}, {L"b", 10}, {L"c", 20}, {L"d", 40}}, 2),
              (std::vector<std::wstring>{L"b", L"c"}));
    EXPECT_TRUE(core::RecordsToDrop({{L"a", 30}}, 2).empty());
    EXPECT_EQ(core::ParseUtcTimestamp(L"1970-01-01T00:00:00Z"), 0);
    EXPECT_EQ(core::ParseUtcTimestamp(L"2026-12-18T00:00:00Z"), Now);
    EXPECT_EQ(core::UtcTimestamp(Now + 59), L"2026-12-18T00:00:59Z");
    for (const wchar_t* bad : {L"2026-02-30T00:00:00Z", L"2026-12-18 00:00:00Z", L"2026-12-18T24:00:00Z", L""})
        EXPECT_FALSE(core::ParseUtcTimestamp(bad)) << bad;
}

}  // namespace
