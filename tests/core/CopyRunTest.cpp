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

#include "PreflightTestDoubles.h"
#include "TestDoubles.h"
#include "core/CopyOptions.h"
#include "shared/Utf16LeBytes.h"

namespace core {
namespace {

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

TEST(CopyToolParameters, RefuseADoubleQuoteInTheOperationOrSwitch) {
    // The tool's quotes only group: no spelling carries one through.
    for (const auto& [operation, processing] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"Co\"py", L"/SkipAll"}, {L"Copy", L"\""}, {L"Copy", L"/Skip\" *\"C:\\other.txt"}}) {
        try {
            BuildCopyToolParameters(operation, L"C:\\l.tmp", L"E:\\", processing, false);
            ADD_FAILURE() << "built for " << ::testing::PrintToString(operation + L" " + processing);
        } catch (const InvalidCopyOptionError& error) {
            const std::wstring& offending = operation.find(L'"') != std::wstring::npos ? operation : processing;
            EXPECT_EQ(error.message(), L"Invalid characters in copy option\n[" + offending + L"]");
        }
    }
}

TEST(DriveRoot, ExistsOnlyForALetterWhoseBitIsSet) {
    const std::uint32_t cAndE = (1u << 2) | (1u << 4);
    EXPECT_EQ(DriveRootOf(L"E"), L"E:\\");
    EXPECT_EQ(DriveRootOf(L"e:\\whatever"), L"e:\\");
    EXPECT_EQ(DriveRootOf(L""), L"");
    EXPECT_TRUE(DriveRootExists(L"E:\\", cAndE));
    EXPECT_TRUE(DriveRootExists(L"e:\\", cAndE));
    EXPECT_FALSE(DriveRootExists(L"F:\\", cAndE));
    EXPECT_FALSE(DriveRootExists(L"1:\\", 0xFFFFFFFFu));
    EXPECT_FALSE(DriveRootExists(L"[:\\", 0xFFFFFFFFu));
    EXPECT_FALSE(DriveRootExists(L"\\:\\", 0xFFFFFFFFu));
    EXPECT_TRUE(DriveRootExists(L"Z:\\", 1u << 25));
}

TEST(EditableListValue, MatchesCaptionsIgnoringCaseElseKeepsTheText) {
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"Overwrite All"), L"/OverwriteAll");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"overwrite all"), L"/OverwriteAll");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"overwrite all "), L"overwrite all ");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L"/Custom"), L"/Custom");
    EXPECT_EQ(EditableListValue(ProcessingEntries(), L""), L"");
    EXPECT_EQ(EditableListValue(OperationEntries(), L"MOVE"), L"Move");
    const ListEntry emptyValue[] = {{L"Blank", L""}};
    EXPECT_EQ(EditableListValue(emptyValue, L"blank"), L"blank");
}

// A copy run against files, drives and settings in memory.
class FakeCopySettings : public CopyRunSettings {
public:
    std::map<std::wstring, std::wstring> values;
    bool close = false;
    std::vector<std::wstring> reads;

    std::wstring get(const wchar_t* name, const wchar_t* fallback) {
        reads.push_back(name);
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    std::wstring targetDrive() override { return get(L"TargetDrive", L""); }
    std::wstring executablePath() override { return get(L"ExecutablePath", DefaultExecutablePath); }
    std::wstring operation() override { return get(L"OperationStr", DefaultOperation); }
    std::wstring processing() override { return get(L"ProcessingStr", DefaultProcessing); }
    bool closeTeraCopy() override {
        reads.push_back(L"CloseTeraCopy");
        return close;
    }
};

class FakeSystem : public CopyRunSystem, public ProgramLauncher {
public:
    std::uint32_t drives = 1u << 2;  // C:
    std::set<std::wstring> files;
    std::set<std::wstring> directories;
    std::map<std::wstring, std::string> written;  // list files as closed
    std::vector<std::pair<std::wstring, std::wstring>> launches;
    int failWriteAt = -1;  // the write that fails, counted from 0
    int writes = 0;
    int closeCalls = 0;     // explicit closes, where a failure to flush is reported
    bool released = false;  // the writer was destroyed, on any path
    bool closedBeforeLaunch = false;

    std::uint32_t logicalDrives() const override { return drives; }
    bool fileExists(const std::wstring& path) const override { return files.count(path) > 0; }
    bool directoryExists(const std::wstring& path) const override { return directories.count(path) > 0; }
    const CodePage& listFileCodePage() const override { return codePage; }
    testing::Latin1CodePage codePage;
    int restarts = 0;

    class Writer : public ListFileWriter {
    public:
        Writer(FakeSystem& owner, std::wstring path) : owner_(owner), path_(std::move(path)) {
            owner_.written[path_].clear();
            owner_.released = false;
        }
        ~Writer() override { owner_.released = true; }
        void write(std::string_view bytes) override {
            if (owner_.writes++ == owner_.failWriteAt) throw Error(L"Writing failed: disk full");
            owner_.written[path_] += bytes;
        }
        void restart() override {
            ++owner_.restarts;
            owner_.written[path_].clear();
        }
        void close() override { ++owner_.closeCalls; }

    private:
        FakeSystem& owner_;
        std::wstring path_;
    };
    std::unique_ptr<ListFileWriter> createListFile(const std::wstring& path) override {
        return std::make_unique<Writer>(*this, path);
    }
    LaunchOutcome launchOutcome{true, {}, 4242};  // what every start gives
    LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) override {
        launches.emplace_back(executable, parameters);
        closedBeforeLaunch = closeCalls == 1 && released;
        return launchOutcome;
    }
};

using testshared::Utf16LeBytes;

class RecordingLog : public CopyRunLog {
public:
    std::vector<std::wstring> lines;
    void Output(const std::wstring& line) override { lines.push_back(line); }
    void ErrorOutput(const std::wstring& msg) override { lines.push_back(FormatErrorLine(msg)); }
    void WarnOutput(const std::wstring& msg) override { lines.push_back(FormatWarningLine(msg)); }
};

class CopyRunTest : public ::testing::Test {
protected:
    const std::wstring tool = DefaultExecutablePath;
    const std::wstring listFile = L"C:\\Temp\\knt1.tmp";

    void SetUp() override {
        system.drives = (1u << 2) | (1u << 4);  // C: and E:
        system.files.insert(tool);
        system.directories = {L"C:\\Data", L"C:\\Data\\Alpha", L"C:\\Data\\Gamma"};
        settings.values[L"TargetDrive"] = L"E";
    }
    CopyRunResult run(std::wstring root, std::vector<std::wstring> sources) {
        return PerformCopyRun({std::move(root), std::move(sources), listFile}, settings, system, system, log);
    }

    FakeCopySettings settings;
    FakeSystem system;
    RecordingLog log;
};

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
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Gamma\r\nC:\\Data\\Alpha\r\nC:\\Data\\Gamma\r\n");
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
    system.launchOutcome = {false, L"Bad EXE format for C:\\Program Files\\TeraCopy\\TeraCopy.exe", 0};
    const auto result = run(L"C:\\Data", {L"Alpha"});
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(std::vector<std::wstring>(log.lines.end() - 2, log.lines.end()),
              (std::vector<std::wstring>{
                  L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose",
                  L"Error: TeraCopy could not be started: Bad EXE format for C:\\Program Files\\TeraCopy\\TeraCopy.exe"}));
    EXPECT_TRUE(result.launched);
    EXPECT_FALSE(result.launch.started);
}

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeCopySettings caseSettings;
        if (c.drive) caseSettings.values[L"TargetDrive"] = c.drive;
        FakeSystem caseSystem;
        caseSystem.drives = system.drives;
        caseSystem.directories = system.directories;
        if (c.tool) caseSystem.files.insert(tool);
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

TEST_F(CopyRunTest, EmptyRootAndSpecialNamesAreUsedAsTheyStand) {
    system.directories.insert(L"Relative");
    system.directories.insert(L"D:\\Elsewhere");
    run(L"", {L"Relative", L"D:\\Elsewhere"});
    EXPECT_EQ(system.written[listFile], "Relative\r\nD:\\Elsewhere\r\n");

    system.written.clear();
    log.lines.clear();
    run(L"C:\\Data", {L"", L"D:\\Elsewhere"});
    EXPECT_EQ(system.written[listFile], "C:\\Data\r\nD:\\Elsewhere\r\n");
}

TEST_F(CopyRunTest, ForbiddenCharacterEndsTheRunKeepingEarlierLines) {
    system.written[listFile] = "earlier run\r\n";
    try {
        run(L"C:\\Data", {L"Alpha", L"Be|ta", L"Gamma"});
        FAIL() << "the run went on";
    } catch (const InvalidPathError& error) {
        EXPECT_EQ(error.message(), L"Invalid characters in path\n[Be|ta]");
    }
    EXPECT_EQ(log.lines.back(), L"Creating temporary file: C:\\Temp\\knt1.tmp");
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Alpha\r\n");
    EXPECT_TRUE(system.released) << "the run must let the list file go";
    EXPECT_TRUE(system.launches.empty());
}

TEST_F(CopyRunTest, WriteFailureEndsTheRunWithTheFileClosed) {
    system.failWriteAt = 1;
    EXPECT_THROW(run(L"C:\\Data", {L"Alpha", L"Gamma"}), Error);
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Alpha\r\n");
    EXPECT_TRUE(system.released) << "the run must let the list file go";
    EXPECT_TRUE(system.launches.empty());
}

TEST_F(CopyRunTest, SwitchThatCannotBePassedEndsTheRunBeforeLaunching) {
    settings.values[L"ProcessingStr"] = L"/SkipAll\" *\"C:\\other.txt";
    EXPECT_THROW(run(L"C:\\Data", {L"Alpha"}), InvalidCopyOptionError);
    EXPECT_EQ(log.lines.back(), L"Folders skipped: 0");
    EXPECT_TRUE(system.launches.empty());
}

// A folder whose name the code page lacks a letter of is listed too: the
// whole list file is then UTF-16 with its byte-order mark, and one line says so.
TEST_F(CopyRunTest, PathTheCodePageCannotHoldTurnsTheWholeListIntoUtf16) {
    const std::wstring polish =
        L"C:\\Data\\Zdj\x0119"
        L"cia";
    const std::wstring latin = L"C:\\Data\\Caf\xE9";
    system.directories.insert(polish);
    system.directories.insert(latin);
    const auto result = run(L"C:\\Data", {L"Caf\xE9", L"Beta",
                                          L"Zdj\x0119"
                                          L"cia",
                                          L"Alpha"});
    EXPECT_EQ(std::vector<std::wstring>(log.lines.begin() + 6, log.lines.end()),
              (std::vector<std::wstring>{
                  L"Warning: Path does not exist (C:\\Data\\Beta)", L"Folders to copy: 3", L"Folders skipped: 1",
                  L"List file written as Unicode (UTF-16)", L"Launching TeraCopy",
                  L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose"}));
    const std::string expected = std::string("\xFF\xFE", 2) +
                                 Utf16LeBytes(u"C:\\Data\\Caf\u00E9\r\nC:\\Data\\Zdj\u0119cia\r\nC:\\Data\\Alpha\r\n");
    EXPECT_EQ(system.written[listFile], expected);
    EXPECT_EQ(system.restarts, 1) << "the first line was written in ANSI and the file started over";
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_TRUE(result.unicodeList);
    EXPECT_TRUE(result.launched);
}

TEST_F(CopyRunTest, PathsTheCodePageHoldsKeepTheAnsiListWithoutAnyExtraLine) {
    const std::wstring latin = L"C:\\Data\\Caf\xE9";
    system.directories.insert(latin);
    const auto result = run(L"C:\\Data", {L"Caf\xE9", L"Alpha"});
    EXPECT_EQ(system.written[listFile], "C:\\Data\\Caf\xE9\r\nC:\\Data\\Alpha\r\n");
    EXPECT_EQ(log.lines[7], L"Folders skipped: 0");
    EXPECT_EQ(log.lines[8], L"Launching TeraCopy");
    EXPECT_EQ(system.restarts, 0);
    EXPECT_FALSE(result.unicodeList);
}

// The run with its pre-flight: the folders in the list measured in memory.
class PreflightRunTest : public CopyRunTest {
protected:
    void SetUp() override {
        CopyRunTest::SetUp();
        tree.trees[L"C:\\Data\\Alpha"] = {{L"", L"a.txt", 5}};
        tree.trees[L"C:\\Data\\Gamma"] = {{L"", L"deep", 0, Entry::Folder}, {L"deep", L"g.txt", 6}};
    }
    CopyRunResult runMeasured(std::vector<std::wstring> sources) {
        const Preflight preflight{tree, clock, bound};
        return PerformCopyRun({L"C:\\Data", std::move(sources), listFile}, settings, system, system, log, &preflight);
    }
    std::vector<std::wstring> linesFrom(std::size_t first) const {
        return std::vector<std::wstring>(log.lines.begin() + static_cast<std::ptrdiff_t>(first), log.lines.end());
    }
    using Entry = testing::FakeTree::Entry;
    testing::FakeTree tree;
    testing::SteppingClock clock{std::chrono::milliseconds(1)};
    std::chrono::milliseconds bound = std::chrono::seconds(5);
    const std::wstring launchLine =
        L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose";
};

TEST_F(PreflightRunTest, SummaryComesRightBeforeTheLaunchAndTheOperationIsStillReadAfterTheList) {
    tree.events = &settings.reads;
    const auto result = runMeasured({L"Alpha", L"Beta", L"Gamma"});
    EXPECT_EQ(linesFrom(7), (std::vector<std::wstring>{
                                L"Folders to copy: 2", L"Folders skipped: 1",
                                L"Size to copy: 11 bytes in 2 files; E:\\ has 1.0 TB free (NTFS)",
                                L"Launching TeraCopy", launchLine}));
    // The drive is asked first, so that it answers while the folders are walked.
    EXPECT_EQ(settings.reads, (std::vector<std::wstring>{L"TargetDrive", L"ExecutablePath", L"volume E:\\",
                                                         L"walk C:\\Data\\Alpha", L"walk C:\\Data\\Gamma",
                                                         L"OperationStr", L"ProcessingStr", L"CloseTeraCopy"}));
    EXPECT_TRUE(result.launched);
    EXPECT_EQ(system.launches[0].second, launchLine.substr(launchLine.find(L": ") + 2));
}

TEST_F(PreflightRunTest, ProblemsAreWarnedForACopyButATestOnlyGetsTheSummary) {
    tree.trees[L"C:\\Data\\Alpha"].push_back({L"", L"movie.mkv", FatFileSizeLimit + 1});
    tree.trees[L"C:\\Data\\Gamma"].push_back({L"deep", std::wstring(250, L'n'), 1});
    tree.space = {std::uint64_t{1} << 30, L"FAT32"};
    const std::wstring summary = L"Size to copy: 4.0 GB in 4 files; E:\\ has 1.0 GB free (FAT32)";
    const std::wstring longPath = L"E:\\Gamma\\deep\\" + std::wstring(250, L'n');
    struct Case {
        const wchar_t* operation;
        std::vector<std::wstring> preflightLines;
    };
    const Case cases[] = {
        {L"Copy",
         {summary,
          L"Warning: The folders to copy (4.0 GB) are larger than the free space on E:\\ (1.0 GB); files already "
          L"on E:\\ that /OverwriteOlder skips may make it fit",
          L"Warning: E:\\ (FAT32) cannot hold files of 4 GB or more; 1 file is that large: "
          L"\"C:\\Data\\Alpha\\movie.mkv\"",
          L"Warning: 1 target path has 260 characters or more, too many for programs that are not long-path "
          L"aware: \"" +
              longPath + L"\""}},
        {L"Test", {summary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.operation)));
        log.lines.clear();
        system.launches.clear();
        settings.values[L"OperationStr"] = c.operation;
        runMeasured({L"Alpha", L"Gamma"});
        std::vector<std::wstring> expected{L"Folders to copy: 2", L"Folders skipped: 0"};
        expected.insert(expected.end(), c.preflightLines.begin(), c.preflightLines.end());
        expected.push_back(L"Launching TeraCopy");
        expected.push_back(L"TeraCopy command line parameters: " + std::wstring(c.operation) +
                           L" *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose");
        EXPECT_EQ(linesFrom(6), expected);
        EXPECT_EQ(system.launches.size(), 1u);
    }
}

TEST_F(PreflightRunTest, StoppedAtItsBoundTheRunPrintsALowerBoundAndLaunches) {
    bound = std::chrono::milliseconds(0);
    const auto result = runMeasured({L"Alpha", L"Gamma"});
    EXPECT_EQ(linesFrom(8), (std::vector<std::wstring>{
                                L"Size to copy: at least 5 bytes in 1 file (measuring stopped after 0 s); "
                                L"E:\\ has 1.0 TB free (NTFS)",
                                L"Launching TeraCopy", launchLine}));
    EXPECT_TRUE(result.launched);
}

// A target drive that answers late is waited for until the bound; one that
// does not answer by then (a network drive whose server is off) is reported
// as unknown, and the run goes on to the launch.
TEST_F(PreflightRunTest, TheTargetDriveIsWaitedForUntilTheBoundAndNoLonger) {
    using namespace std::chrono_literals;
    struct Case {
        const char* drive;
        std::chrono::milliseconds answersAfter;
        std::chrono::milliseconds bound;
        std::chrono::milliseconds grace;
        const wchar_t* target;
    };
    const Case cases[] = {
        {"answers within the bound", 50ms, 10s, 0ms, L"E:\\ has 1.0 TB free (NTFS)"},
        {"answers within the grace after a bound used up", 50ms, 0ms, 10s, L"E:\\ has 1.0 TB free (NTFS)"},
        {"does not answer in time", 3s, 100ms, 100ms, L"E:\\ free space unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        log.lines.clear();
        system.launches.clear();
        std::promise<void> answer;
        tree.answerWhen = answer.get_future().share();
        std::jthread drive([&answer, after = c.answersAfter](std::stop_token stop) {
            std::mutex mutex;
            std::unique_lock lock(mutex);
            std::condition_variable_any().wait_for(lock, stop, after, [] { return false; });
            answer.set_value();
        });
        bound = c.bound;
        const Preflight preflight{tree, clock, bound, c.grace};
        const auto started = std::chrono::steady_clock::now();
        const auto result =
            PerformCopyRun({L"C:\\Data", {L"Alpha", L"Gamma"}, listFile}, settings, system, system, log, &preflight);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(result.launched);
        const std::wstring measured = c.bound > 0ms ? L"11 bytes in 2 files" : L"at least 5 bytes in 1 file";
        ASSERT_GE(log.lines.size(), 3u);
        EXPECT_EQ(log.lines[log.lines.size() - 3], L"Size to copy: " + measured +
                                                       (c.bound > 0ms ? L"" : L" (measuring stopped after 0 s)") +
                                                       L"; " + c.target);
        // Far less than a wait for the late drive, which answers after 3 s.
        EXPECT_LT(took, 2s);
    }
}

TEST_F(PreflightRunTest, NothingIsMeasuredWhenNothingIsListed) {
    tree.events = &settings.reads;
    runMeasured({L"Nope"});
    EXPECT_EQ(log.lines.back(), L"Error: Cancelling operation, no files to copy");
    EXPECT_EQ(settings.reads, (std::vector<std::wstring>{L"TargetDrive", L"ExecutablePath"}));
}

}  // namespace
}  // namespace core
