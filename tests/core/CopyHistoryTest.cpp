/*
 * Checks how a project's past runs are kept as text: each run is one line of named fields, stored
 * under a value name made from its start time, with a number added when several runs began in the
 * same second. The tests follow a run through that store: written and read back, given a free
 * name, dropped when there are too many, found again when its result arrives, and sorted for
 * display. The functions work on names and entries passed in, so no stored history is needed. Two
 * sample entries, a complete copy and a run whose tool never started, are varied from test to
 * test.
 */
#include "core/CopyHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CopyHistoryText.h"

namespace {

using core::CopyHistoryEntry;

constexpr std::int64_t Start = 1797552000;  // 2026-12-18T00:00:00Z
const std::wstring Project = L"C:\\Projects\\photos.vlpj";

CopyHistoryEntry wholeCopy() {
    CopyHistoryEntry e;
    core::CopyRecord& r = e.run;
    r.project = Project;
    r.startedAt = Start;
    r.operation = L"Copy";
    r.processing = L"/OverwriteOlder";
    r.drive = {L"F", L"BACKUP-A", 0x1234ABCD, L"\\\\?\\Volume{1}\\"};
    r.folders = 2;
    r.files = 3210;
    r.bytes = 123456789;
    // The folder list and the tool are filled in although the line leaves them out; without values
    // here, the test that they come back empty would prove nothing.
    r.listed = {L"C:\\data\\Alpha"};
    r.tool = L"C:\\TeraCopy.exe";
    r.ended = true;
    r.endedAt = Start + 95;
    r.exitCode = 0;
    r.checked = r.allThere = true;
    r.there = 3210;
    e.warnings = {L"The set is larger than the free space"};
    return e;
}

CopyHistoryEntry notStarted() {
    CopyHistoryEntry e;
    e.toolStarted = false;
    e.run.project = Project;
    e.run.startedAt = Start + 10;
    e.run.operation = L"Co\tpy";  // a stored setting may hold anything
    // Tabs separate the fields of a line and a backslash starts an escape, so these characters
    // must come back from the line as text and not split or alter it.
    e.run.processing = L"/Skip\\All\nNow";
    e.run.ended = true;
    e.run.endedAt = Start + 11;
    // The tool never ran, so there is no exit code to know; this must be told apart from an exit
    // code of 0.
    e.run.exitCodeKnown = false;
    e.problems = {L"Target drive does not exist", L"TeraCpy executable does not exist"};
    return e;
}

TEST(CopyHistory, ARunReadsBackAsItWasStoredWithoutWhatOnlyTheRecordKeeps) {
    CopyHistoryEntry missing = wholeCopy();
    missing.run.allThere = false;
    missing.run.there = 3200;
    missing.run.missing = 10;
    missing.run.exitCode = 3;
    CopyHistoryEntry running = wholeCopy();
    // A run still under way has no end and no check result, and must read back as such rather than
    // as a failed one.
    running.run.ended = running.run.checked = running.run.allThere = false;
    running.run.there = 0;
    running.run.endedAt = 0;
    CopyHistoryEntry manyWarnings = wholeCopy();
    // 200 warnings of 100 characters are more than a run keeps, which brings the shortening into
    // play.
    manyWarnings.warnings.assign(200, std::wstring(100, L'w'));
    for (const CopyHistoryEntry& entry : {wholeCopy(), missing, running, notStarted(), manyWarnings}) {
        const std::wstring line = core::HistoryLine(entry);
        SCOPED_TRACE(testing::PrintToString(line.substr(0, 200)));
        EXPECT_EQ(line.find(L'\n'), std::wstring::npos);
        // The line leaves the project out, which is why the reader is given it as an argument.
        EXPECT_EQ(line.find(Project), std::wstring::npos);
        const auto read = core::HistoryEntryFromLine(line, Project);
        ASSERT_TRUE(read.has_value());
        const core::CopyRecord &a = read->run, &b = entry.run;
        EXPECT_EQ(a.project, Project);
        EXPECT_EQ(std::tie(a.startedAt, a.operation, a.processing, a.folders, a.files, a.bytes, a.ended),
                  std::tie(b.startedAt, b.operation, b.processing, b.folders, b.files, b.bytes, b.ended));
        EXPECT_EQ(std::tie(a.drive.letter, a.drive.label, a.drive.serial, a.drive.volumePath),
                  std::tie(b.drive.letter, b.drive.label, b.drive.serial, b.drive.volumePath));
        EXPECT_EQ(std::tie(a.endedAt, a.exitCode, a.exitCodeKnown, a.checked, a.allThere, a.there, a.missing),
                  std::tie(b.endedAt, b.exitCode, b.exitCodeKnown, b.checked, b.allThere, b.there, b.missing));
        EXPECT_TRUE(a.listed.empty());
        EXPECT_TRUE(a.tool.empty());
        EXPECT_EQ(read->toolStarted, entry.toolStarted);
        EXPECT_EQ(read->problems, entry.problems);
        // Only the entry with 200 warnings is passed over here; what is kept of it is checked
        // after the loop.
        if (entry.warnings.size() < 10) {
            EXPECT_EQ(read->warnings, entry.warnings);
        }
    }
    // Warnings beyond what a run keeps are counted, not lost without a word.
    const auto kept = core::HistoryEntryFromLine(core::HistoryLine(manyWarnings), Project)->warnings;
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), 200u);
    // The last entry is the count and not a warning: if 51 were kept, 50 would be real and the
    // last would read "150 more".
    EXPECT_EQ(kept.back(), std::to_wstring(200 - (kept.size() - 1)) + L" more");
}

TEST(CopyHistory, WhatIsNotARunIsNoRunAndOddFieldsDoNotBreakTheReading) {
    const std::wstring whole = core::HistoryLine(wholeCopy());
    // A run needs a start that can be read: an impossible month, a missing name or a missing
    // equals sign leaves none, and the whole line is refused.
    const std::wstring noStart[] = {
        L"", L"garbage", L"\t\t\t", L"Started=", L"Started=2026-13-01T00:00:00Z", L"=2026-12-18T00:00:00Z",
        L"Started 2026-12-18T00:00:00Z", L"Project=C:\\x.vlpj",  // the line never names its project
    };
    for (const std::wstring& line : noStart) EXPECT_FALSE(core::HistoryEntryFromLine(line, Project)) << testing::PrintToString(line);

    struct Case {
        const char* what;
        std::wstring line;
        std::wstring operation;
        bool ended;
    };
    const Case cases[] = {
        {"the start alone", L"Started=2026-12-18T00:00:00Z", L"", false},
        {"the first of a name counts", L"Operation=Move\tStarted=2026-12-18T00:00:00Z\tOperation=Copy", L"Move", false},
        {"unknown escapes and a trailing backslash", L"Started=2026-12-18T00:00:00Z\tOperation=\\q\\", L"q\\", false},
        {"unknown fields and fields without a name", whole + L"\tColour=red\t=x\tnoequals", L"Copy", true},
        {"a bad end is no end", L"Started=2026-12-18T00:00:00Z\tEnded=yesterday\tExitCode=7", L"", false},
        {"a number out of range is none", L"Started=2026-12-18T00:00:00Z\tFiles=99999999999999999999999", L"", false},
    };
    // Apart from the start, a bad field costs only itself. An unknown escape gives the character
    // after the backslash, a backslash at the very end stays, and an end that is no time leaves
    // the run without one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = core::HistoryEntryFromLine(c.line, Project);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->run.operation, c.operation);
        EXPECT_EQ(read->run.ended, c.ended);
        // Only the case built from the complete line has both an end and a file count; the others
        // name no count or one too large to hold, and both give 0.
        EXPECT_EQ(read->run.files, c.ended ? 3210u : 0u);
    }
    // A run that never started its tool cannot have been checked, whatever its line says.
    const auto forged = core::HistoryEntryFromLine(
        L"Started=2026-12-18T00:00:00Z\tEnded=2026-12-18T00:00:01Z\tCheck=all there\tToolStarted=no", Project);
    ASSERT_TRUE(forged);
    EXPECT_FALSE(forged->run.checked || forged->run.allThere);
}

TEST(CopyHistory, ValueNamesOrderRunsStartedInTheSameSecond) {
    // The first run of a second has no number in its name, which is why "#1" is refused below:
    // each place has exactly one spelling.
    EXPECT_EQ(core::HistoryValueName({Start, 1}), L"2026-12-18T00:00:00Z");
    EXPECT_EQ(core::HistoryValueName({Start, 12}), L"2026-12-18T00:00:00Z#12");
    for (const wchar_t* name : {L"2026-12-18T00:00:00Z", L"2026-12-18T00:00:00Z#2", L"2026-12-18T00:00:00Z#999999"})
        EXPECT_EQ(core::HistoryValueName(*core::ParseHistoryValueName(name)), name);
    // A number has no leading zero, at most six digits and nothing after it; 999999 still passes
    // above, 1234567 does not.
    for (const wchar_t* name : {L"", L"Project", L"Latest", L"2026-12-18T00:00:00Z#", L"2026-12-18T00:00:00Z#1",
                                L"2026-12-18T00:00:00Z#02", L"2026-12-18T00:00:00Z#2x", L"2026-12-18T00:00:00Z 2",
                                L"2026-12-18T00:00:00Z#1234567", L"2026-12-18T00:00:00"})
        EXPECT_FALSE(core::ParseHistoryValueName(name)) << testing::PrintToString(std::wstring(name));

    EXPECT_EQ(core::NewHistoryValueName(Start, {}), L"2026-12-18T00:00:00Z");
    // Only names of the same second count, so the run one second later and the junk name do not
    // raise the number.
    EXPECT_EQ(core::NewHistoryValueName(Start, {L"2026-12-18T00:00:00Z", L"2026-12-18T00:00:01Z", L"junk"}),
              L"2026-12-18T00:00:00Z#2");
    // The new number follows the highest in use, compared as a number: after 9 comes 10, and the
    // gap from 2 to 8 is not filled.
    EXPECT_EQ(core::NewHistoryValueName(Start, {L"2026-12-18T00:00:00Z#9", L"2026-12-18T00:00:00Z"}),
              L"2026-12-18T00:00:00Z#10");
}

TEST(CopyHistory, KeepsAHundredRunsAndDropsTheOldestAndWhatIsNoRunFirst) {
    std::vector<std::wstring> names;
    // The names run from the newest, 102 minutes after Start, down to Start itself, so an answer
    // that merely took the first or last stored names for the oldest would be caught.
    for (int i = 0; i < 103; ++i) names.push_back(core::HistoryValueName({Start + 60 * (102 - i), 1}));
    names.push_back(core::HistoryValueName({Start, 2}));  // started with the oldest, stored after it
    names.push_back(L"2026-12-18T00:00:00Z#02");          // not a name the store makes
    // There are 104 valid names for a limit of 100, so the four oldest go: both at Start, then
    // those one and two minutes later. The malformed name goes as well, without using up one of
    // the hundred places.
    std::vector<std::wstring> dropped = core::HistoryValuesToDrop(names, core::MaxHistoryRuns);
    // Sorted because the test does not depend on the order in which the names are returned.
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, (std::vector<std::wstring>{L"2026-12-18T00:00:00Z", L"2026-12-18T00:00:00Z#02",
                                                  L"2026-12-18T00:00:00Z#2", L"2026-12-18T00:01:00Z",
                                                  L"2026-12-18T00:02:00Z"}));
    EXPECT_TRUE(core::HistoryValuesToDrop({L"2026-12-18T00:00:00Z"}, core::MaxHistoryRuns).empty());
    // A name that is no run is dropped even when the store is far below its limit.
    EXPECT_EQ(core::HistoryValuesToDrop({L"junk", L"2026-12-18T00:00:00Z"}, core::MaxHistoryRuns),
              std::vector<std::wstring>{L"junk"});
}

TEST(CopyHistory, AResultGoesToTheNewestStartedRunOfItsStartAndOperation) {
    CopyHistoryEntry copy = wholeCopy(), older = wholeCopy(), test = wholeCopy(), failed = notStarted();
    older.run.startedAt = Start - 1;
    test.run.operation = L"Test";
    failed.run.startedAt = Start;
    failed.run.operation = L"Copy";
    // Each entry but the one to be found fails in one way: #3 never started its tool, #4 is
    // another operation, #5 cannot be read, one began a second earlier, and the unnumbered copy is
    // older than #2.
    const std::vector<std::pair<std::wstring, std::optional<CopyHistoryEntry>>> stored{
        {L"2026-12-18T00:00:00Z", copy},
        {L"2026-12-18T00:00:00Z#3", failed},
        {L"2026-12-18T00:00:00Z#2", copy},
        {L"2026-12-17T23:59:59Z", older},
        {L"2026-12-18T00:00:00Z#4", test},
        {L"2026-12-18T00:00:00Z#5", std::nullopt},
    };
    core::CopyRecord result = copy.run;
    // Upper case shows that the operation is matched without regard to case.
    result.operation = L"COPY";
    EXPECT_EQ(core::HistoryValueToUpdate(stored, result), L"2026-12-18T00:00:00Z#2");
    result.operation = L"Test";
    EXPECT_EQ(core::HistoryValueToUpdate(stored, result), L"2026-12-18T00:00:00Z#4");
    result.startedAt = Start + 1;
    // The start must match to the second; with no such run there is nothing to update.
    EXPECT_FALSE(core::HistoryValueToUpdate(stored, result));

    CopyHistoryEntry endNotSeen = wholeCopy();
    endNotSeen.run.ended = false;
    // The second argument tells a later check from the run's own result. A run whose end was not
    // seen takes either, a finished one only its own result, and one that never started its tool
    // takes none.
    EXPECT_TRUE(core::ResultUpdatesRun(endNotSeen, false));
    EXPECT_TRUE(core::ResultUpdatesRun(endNotSeen, true));
    EXPECT_TRUE(core::ResultUpdatesRun(wholeCopy(), false));
    EXPECT_FALSE(core::ResultUpdatesRun(wholeCopy(), true));  // a later check does not rewrite how the run went
    EXPECT_FALSE(core::ResultUpdatesRun(notStarted(), false));
}

TEST(CopyHistory, RunsSortNewestFirst) {
    // Place 10 must come before place 2 within the same second, which holds only if the numbers
    // are compared as numbers and not as text.
    std::vector<std::pair<core::HistoryPlace, CopyHistoryEntry>> runs{
        {{Start, 1}, {}}, {{Start + 5, 1}, {}}, {{Start, 10}, {}}, {{Start, 2}, {}}};
    core::SortNewestFirst(runs);
    std::vector<core::HistoryPlace> order;
    for (const auto& run : runs) order.push_back(run.first);
    EXPECT_EQ(order, (std::vector<core::HistoryPlace>{{Start + 5, 1}, {Start, 10}, {Start, 2}, {Start, 1}}));
}

}  // namespace
