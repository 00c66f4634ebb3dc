/*
 * Checks the copy run from the texts it builds to the launch it makes. The first tests call the
 * parameter builder and the caption lookup directly; the rest run the whole copy over the
 * fixture's doubles and compare the log, the bytes of the list file, the launches and the order of
 * setting reads. The order matters throughout: checks first, then the list file, then the
 * operation settings, then the launch. A run that ends early is judged by how far its log and list
 * file got.
 */
#include "core/CopyRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>

#include "CopyRunFixture.h"
#include "core/CopyOptions.h"
#include "shared/Utf16LeBytes.h"

namespace core {
namespace {

using testshared::Utf16LeBytes;

// The list file and the root are quoted in every case, while the operation and the switch get
// quotes only when they are empty or hold a blank. A tab counts as a blank: \"\\t/SkipAll\" is
// quoted, while \"/SkipAll\" is not.
TEST(CopyToolParameters, AreFiveItemsAsStored) {
    struct Case {
        const wchar_t* operation;
        const wchar_t* listFile;
        const wchar_t* root;
        const wchar_t* processing;
        bool close;
        const wchar_t* parameters;
    };
    const Case cases[] = {
        {L"Copy", L"C:\\Temp\\knt1.tmp", L"E:\\", L"/OverwriteOlder", false,
         L"Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose"},
        {L"Move", L"C:\\My Temp\\k.tmp", L"F:\\", L"/SkipAll", true,
         L"Move *\"C:\\My Temp\\k.tmp\" \"F:\\\" /SkipAll /Close"},
        // Empty or blank-holding texts are quoted: unquoted, the tool saw no
        // item or two in their place.
        {L"", L"", L"", L"", false, L"\"\" *\"\" \"\" \"\" /NoClose"},
        {L"copy all", L"x", L"E:\\", L"whatever typed", true,
         L"\"copy all\" *\"x\" \"E:\\\" \"whatever typed\" /Close"},
        {L"Copy", L"x", L"E:\\", L"\t/SkipAll", false, L"Copy *\"x\" \"E:\\\" \"\t/SkipAll\" /NoClose"},
        // A backslash needs nothing: the tool takes it literally.
        {L"Copy\\", L"x", L"E:\\", L"/a\\b", false, L"Copy\\ *\"x\" \"E:\\\" /a\\b /NoClose"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildCopyToolParameters(c.operation, c.listFile, c.root, c.processing, c.close), c.parameters);
}

// The third pair shows what is at stake: its quote would close the switch early and let the rest
// be read as a second list file.
TEST(CopyToolParameters, RefuseADoubleQuoteInTheOperationOrSwitch) {
    // The tool's quotes only group: no spelling carries one through.
    for (const auto& [operation, processing] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"Co\"py", L"/SkipAll"}, {L"Copy", L"\""}, {L"Copy", L"/Skip\" *\"C:\\other.txt"}}) {
        try {
            BuildCopyToolParameters(operation, L"C:\\l.tmp", L"E:\\", processing, false);
            // Reached only if the builder returned. It records the failure without leaving the
            // loop, so the remaining pairs are still tried.
            ADD_FAILURE() << "built for " << ::testing::PrintToString(operation + L" " + processing);
        } catch (const InvalidCopyOptionError& error) {
            // The message shows the text that holds the quote: for Co\"py the operation, for the
            // other two pairs the switch.
            const std::wstring& offending = operation.find(L'"') != std::wstring::npos ? operation : processing;
            EXPECT_EQ(error.message(), L"Invalid characters in copy option\n[" + offending + L"]");
        }
    }
}

// The whole text must match a caption, so a trailing blank is enough to make \"overwrite all \" a
// text of its own.
TEST(EditableListValue, MatchesCaptionsIgnoringCaseElseKeepsTheText) {
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"Overwrite All"), L"/OverwriteAll");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"overwrite all"), L"/OverwriteAll");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"overwrite all "), L"overwrite all ");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"/Custom"), L"/Custom");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L""), L"");
    EXPECT_EQ(EditableListValue(OperationEntries(), L"MOVE"), L"Move");
    // A caption whose value is empty does not turn the text into nothing: \"blank\" comes back as
    // typed, not as \"\" and not in the caption's spelling.
    const ListEntry emptyValue[] = {{L"Blank", L""}};
    EXPECT_EQ(EditableListValue(emptyValue, L"blank"), L"blank");
}

// Gamma is listed twice and Beta does not exist, so four sources give three written lines and one
// skipped.
TEST_F(CopyRunTest, WritesExistingFoldersInListOrderAndLaunchesTheTool) {
    settings.values[L"ProcessingStr"] = L"/SkipAll";
    settings.close = true;
    const auto result = run(L"C:\\Data", {L"Gamma", L"Beta", L"Alpha", L"Gamma"});

    EXPECT_EQ(log.lines, (std::vector<std::wstring>{
                             L"Validating process configuration",
                             L"Target Drive: E:\\",
                             L"TeraCopy Executable: C:\\Program Files\\TeraCopy\\TeraCopy.exe",
                             L"Root Path: C:\\Data",
                             L"Source diretcories: 4",
                             L"Creating temporary file: C:\\Temp\\knt1.tmp",
                             L"Warning: Path does not exist (C:\\Data\\Beta)",
                             L"Folders to copy: 3",
                             L"Folders skipped: 1",
                             L"Launching TeraCopy",
                             L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /SkipAll /Close",
                         }));
    // Repeated folders are kept, in the order given, and each line ends in CR LF, the last one
    // too.
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Gamma\r\nC:\\Data\\Alpha\r\nC:\\Data\\Gamma\r\n");
    // Holds only if the file was closed explicitly once and its writer destroyed before the
    // launcher was called.
    EXPECT_TRUE(system.closedBeforeLaunch) << "the tool must find the list file closed";
    ASSERT_EQ(system.launches.size(), 1u);
    EXPECT_EQ(system.launches[0].first, tool);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_TRUE(result.launched);
    EXPECT_TRUE(result.launch.started);
    EXPECT_EQ(result.launch.processId, 4242u);
    // Operation, switch and close flag are read only once the list is written.
    EXPECT_EQ(settings.reads, (std::vector<std::wstring>{L"TargetDrive", L"ExecutablePath", L"OperationStr",
                                                         L"ProcessingStr", L"CloseTeraCopy"}));
}

TEST_F(CopyRunTest, AFailedStartEndsTheLogWithTheSystemsReason) {
    // The launcher reports a failed start in its outcome and does not throw, so the run has to log
    // the reason itself.
    system.launchOutcome = {false, L"Bad EXE format for C:\\Program Files\\TeraCopy\\TeraCopy.exe", 0};
    const auto result = run(L"C:\\Data", {L"Alpha"});
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(std::vector<std::wstring>(log.lines.end() - 2, log.lines.end()),
              (std::vector<std::wstring>{
                  L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose",
                  L"Error: TeraCopy could not be started: Bad EXE format for C:\\Program Files\\TeraCopy\\TeraCopy.exe"}));
    // launched says that the run got as far as asking for a start; whether the program did start
    // is in launch.started.
    EXPECT_TRUE(result.launched);
    EXPECT_FALSE(result.launch.started);
}

// The checks do not stop at the first failure: the last case fails all four, and each one has its
// line in the log.
TEST_F(CopyRunTest, EveryFailedCheckIsReportedAndNothingIsWritten) {
    struct Case {
        const char* what;
        const wchar_t* drive;  // nullptr: not stored
        bool tool;
        std::wstring root;
        std::vector<std::wstring> sources;
        std::vector<std::wstring> lines;
    };
    const std::wstring head = L"Validating process configuration";
    const std::wstring noDrive = L"Error: Missing target drive assignment.";
    const std::wstring goneDrive = L"Error: Target drive does not exist";
    const std::wstring driveOk = L"Target Drive: E:\\";
    const std::wstring toolOk = L"TeraCopy Executable: " + tool;
    const std::wstring noTool = L"Error: TeraCpy executable does not exist";
    const std::wstring rootLine = L"Root Path: C:\\Data";
    const std::wstring missingRoot = L"Error: Path \"C:\\Nowhere\" does not exist";
    const std::wstring noSources = L"Error: You must define at least one Source directory";
    // The drives are those of the fixture, C: and E:, so G and q are letters without a drive, and
    // 1 is no letter at all. An empty value is reported as missing, the same as one never stored.
    const Case cases[] = {
        {"nothing stored, no tool", nullptr, false, L"C:\\Data", {L"Alpha"}, {head, noDrive, noTool, rootLine, L"Source diretcories: 1"}},
        {"drive gone", L"G", true, L"C:\\Data", {L"Alpha"}, {head, goneDrive, toolOk, rootLine, L"Source diretcories: 1"}},
        {"drive not a letter", L"1", true, L"C:\\Data", {L"Alpha"}, {head, goneDrive, toolOk, rootLine, L"Source diretcories: 1"}},
        {"empty drive value", L"", true, L"C:\\Data", {L"Alpha"}, {head, noDrive, toolOk, rootLine, L"Source diretcories: 1"}},
        {"root missing", L"E", true, L"C:\\Nowhere", {L"Alpha"}, {head, driveOk, toolOk, L"Root Path: C:\\Nowhere", missingRoot, L"Source diretcories: 1"}},
        {"no sources", L"E", true, L"C:\\Data", {}, {head, driveOk, toolOk, rootLine, L"Source diretcories: 0", noSources}},
        {"empty root is neither logged nor checked", L"E", true, L"", {}, {head, driveOk, toolOk, L"Source diretcories: 0", noSources}},
        {"all at once", L"q", false, L"C:\\Nowhere", {}, {head, goneDrive, noTool, L"Root Path: C:\\Nowhere", missingRoot, L"Source diretcories: 0", noSources}},
    };
    // Each case gets its own doubles, so no setting, file or launch of an earlier case can reach a
    // later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCopySettings caseSettings;
        // A null drive leaves the name out of the map, which differs from storing an empty text.
        if (c.drive) caseSettings.values[L"TargetDrive"] = c.drive;
        FakeSystem caseSystem;
        caseSystem.drives = system.drives;
        caseSystem.directories = system.directories;
        if (c.tool) caseSystem.files.insert(tool);
        // Creating the list file would empty this entry, so finding it unchanged shows that a run
        // with failed checks never created one.
        caseSystem.written[listFile] = "earlier run\r\n";
        RecordingLog caseLog;
        const auto result =
            PerformCopyRun({c.root, c.sources, listFile}, caseSettings, caseSystem, caseSystem, caseLog);
        EXPECT_EQ(caseLog.lines, c.lines);
        EXPECT_FALSE(result.checksPassed);
        EXPECT_EQ(caseSystem.written[listFile], "earlier run\r\n");
        EXPECT_TRUE(caseSystem.launches.empty());
    }
}

// Missing folders are not among the checks: the list file is created first and each source looked
// up afterwards, so the earlier text is gone although nothing is launched.
TEST_F(CopyRunTest, AllSourcesMissingLeavesAnEmptyListAndStartsNothing) {
    system.written[listFile] = "earlier run\r\n";
    run(L"C:\\Data", {L"X", L"Y"});
    EXPECT_EQ(std::vector<std::wstring>(log.lines.end() - 5, log.lines.end()),
              (std::vector<std::wstring>{L"Warning: Path does not exist (C:\\Data\\X)",
                                         L"Warning: Path does not exist (C:\\Data\\Y)", L"Folders to copy: 0",
                                         L"Folders skipped: 2", L"Error: Cancelling operation, no files to copy"}));
    EXPECT_EQ(system.written[listFile], "");
    EXPECT_TRUE(system.launches.empty());
    // The operation settings are not read when nothing is launched.
    EXPECT_EQ(settings.reads.size(), 2u);
}

// With an empty root a source stands alone. With a root, an empty source means the root itself,
// and a source with its own drive replaces the root instead of being joined to it.
TEST_F(CopyRunTest, EmptyRootAndSpecialNamesAreUsedAsTheyStand) {
    system.directories.insert(L"Relative");
    system.directories.insert(L"D:\\Elsewhere");
    run(L"", {L"Relative", L"D:\\Elsewhere"});
    EXPECT_EQ(system.written[listFile], "Relative\r\nD:\\Elsewhere\r\n");

    // The second run uses the same list path, so the first run's text is removed to keep it out of
    // the comparison.
    system.written.clear();
    log.lines.clear();
    run(L"C:\\Data", {L"", L"D:\\Elsewhere"});
    EXPECT_EQ(system.written[listFile], "C:\\Data\r\nD:\\Elsewhere\r\n");
}

// Names are examined one at a time while the list is written, so Alpha is already in the file when
// Be|ta ends the run, and Gamma is never reached.
TEST_F(CopyRunTest, ForbiddenCharacterEndsTheRunKeepingEarlierLines) {
    system.written[listFile] = "earlier run\r\n";
    try {
        run(L"C:\\Data", {L"Alpha", L"Be|ta", L"Gamma"});
        // Leaves the test at once, so the checks below are made only after the expected exception.
        FAIL() << "the run went on";
    } catch (const InvalidPathError& error) {
        EXPECT_EQ(error.message(), L"Invalid characters in path\n[Be|ta]");
    }
    // The exception passes over the folder counts, so the log still ends with the line written
    // before the first folder.
    EXPECT_EQ(log.lines.back(), L"Creating temporary file: C:\\Temp\\knt1.tmp");
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Alpha\r\n");
    // No explicit close is needed for this: the writer is destroyed as the exception leaves the
    // run.
    EXPECT_TRUE(system.released) << "the run must let the list file go";
    EXPECT_TRUE(system.launches.empty());
}

TEST_F(CopyRunTest, WriteFailureEndsTheRunWithTheFileClosed) {
    // Counted from 0, this is the second write. A folder and its line ending go out in one write,
    // so the file holds exactly Alpha's line when Gamma's fails.
    system.failWriteAt = 1;
    EXPECT_THROW(run(L"C:\\Data", {L"Alpha", L"Gamma"}), Error);
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Alpha\r\n");
    EXPECT_TRUE(system.released) << "the run must let the list file go";
    EXPECT_TRUE(system.launches.empty());
}

// The switch is read after the list is complete, so its quote is found late: the counts are
// logged, but the parameters are refused before the launch is announced.
TEST_F(CopyRunTest, SwitchThatCannotBePassedEndsTheRunBeforeLaunching) {
    settings.values[L"ProcessingStr"] = L"/SkipAll\" *\"C:\\other.txt";
    EXPECT_THROW(run(L"C:\\Data", {L"Alpha"}), InvalidCopyOptionError);
    EXPECT_EQ(log.lines.back(), L"Folders skipped: 0");
    EXPECT_TRUE(system.launches.empty());
}

// A folder whose name the code page lacks a letter of is listed too: the
// whole list file is then UTF-16 with its byte-order mark, and one line says so.
TEST_F(CopyRunTest, PathTheCodePageCannotHoldTurnsTheWholeListIntoUtf16) {
    // The literal is split because a hex escape takes every hex digit that follows, and the c of
    // \"cia\" is one.
    const std::wstring polish =
        L"C:\\Data\\Zdj\x0119"
        L"cia";
    const std::wstring latin = L"C:\\Data\\Caf\xE9";
    system.directories.insert(polish);
    system.directories.insert(latin);
    // The order covers each stage: the first name fits the code page, Beta is skipped, the third
    // name forces the change, and Alpha has to follow in the new encoding.
    const auto result = run(L"C:\\Data", {L"Caf\xE9", L"Beta",
                                          L"Zdj\x0119"
                                          L"cia",
                                          L"Alpha"});
    // The first six lines are the same as in a plain run. The Unicode line comes after the counts,
    // once for the file and not once for each folder.
    EXPECT_EQ(std::vector<std::wstring>(log.lines.begin() + 6, log.lines.end()),
              (std::vector<std::wstring>{
                  L"Warning: Path does not exist (C:\\Data\\Beta)", L"Folders to copy: 3", L"Folders skipped: 1",
                  L"List file written as Unicode (UTF-16)", L"Launching TeraCopy",
                  L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose"}));
    // The bytes FF FE mark little-endian UTF-16. The line written before the change is expected
    // again in two-byte units, so no ANSI bytes may remain ahead of the mark.
    const std::string expected = std::string("\xFF\xFE", 2) +
                                 Utf16LeBytes(u"C:\\Data\\Caf\u00E9\r\nC:\\Data\\Zdj\u0119cia\r\nC:\\Data\\Alpha\r\n");
    EXPECT_EQ(system.written[listFile], expected);
    // One restart is enough: Alpha would fit the code page, but the list neither goes back nor
    // starts over again.
    EXPECT_EQ(system.restarts, 1) << "the first line was written in ANSI and the file started over";
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_TRUE(result.unicodeList);
    EXPECT_TRUE(result.launched);
}

// The accented letter is the single byte E9 in the Latin-1 page of the fixture, so the file has no
// byte-order mark and one byte for each character.
TEST_F(CopyRunTest, PathsTheCodePageHoldsKeepTheAnsiListWithoutAnyExtraLine) {
    const std::wstring latin = L"C:\\Data\\Caf\xE9";
    system.directories.insert(latin);
    const auto result = run(L"C:\\Data", {L"Caf\xE9", L"Alpha"});
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Caf\xE9\r\nC:\\Data\\Alpha\r\n");
    // The counts stand at index 6 and 7 and the launch follows directly at 8, which leaves no
    // place for a line about the encoding.
    EXPECT_EQ(log.lines[7], L"Folders skipped: 0");
    EXPECT_EQ(log.lines[8], L"Launching TeraCopy");
    EXPECT_EQ(system.restarts, 0);
    EXPECT_FALSE(result.unicodeList);
}

}  // namespace
}  // namespace core
