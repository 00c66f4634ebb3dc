// A copy followed to its end from the outside: the stand-in copy tool copies
// onto F: (a drive that tells its label), leaves some files, ends with a
// given code or hands its work to a copy of itself already running; the run log's end line, the check of what
// landed, the project's record in the registry and the main window's line
// about the last copy follow each.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "support/LastCopyFixture.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

TEST_F(LastCopy, TheToolsEndTheCheckTheRecordAndTheMainWindowsLine) {
    struct Case {
        const char* what;
        std::wstring leave, exitCode;
        std::vector<std::wstring> log;                // after the command line
        std::map<std::wstring, std::wstring> record;  // some of its values
        std::wstring line;
    };
    // Each case copies onto the drive after the one before: the first's whole
    // copy keeps the drive from being due after the second's missing file.
    const Case cases[] = {
        {"copied", L"", L"", {L"TeraCopy ended after <time>, exit code 0", L"Checked on the drive: all 2 files there"}, {{L"Check", L"all there"}, {L"ExitCode", L"0"}, {L"FilesThere", L"2"}, {L"Missing", L"0"}}, L"Last copied just now to BACKUP-A: all 2 files there"},
        {"all but one", L"g.txt", L"", {L"TeraCopy ended after <time>, exit code 0", L"Checked on the drive: 1 of 2 files there", L"1 file missing on the drive: F:\\Gamma\\deep\\g.txt"}, {{L"Check", L"problems"}, {L"ExitCode", L"0"}, {L"FilesThere", L"1"}, {L"Missing", L"1"}}, L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 file missing"},
        {"exit code", L"", L"3", {L"TeraCopy ended after <time>, exit code 3", L"Checked on the drive: all 2 files there"}, {{L"Check", L"all there"}, {L"ExitCode", L"3"}, {L"FilesThere", L"2"}, {L"Missing", L"0"}}, L"Last copied just now to BACKUP-A: all 2 files there (exit code 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrive();
        const Environment leave(L"KESTOMAR_COPYTOOL_LEAVE", c.leave), exitCode(L"KESTOMAR_COPYTOOL_EXIT", c.exitCode);
        auto app = startProject();
        HWND main = app.mainWindow();
        HWND line = control(main, ids::LastCopy);
        auto log = copyToTheEnd(main);
        if (!log.empty()) log.front() = withoutDuration(log.front());
        EXPECT_EQ(log, c.log);
        const auto record = recordOf(project);
        for (const auto& [name, value] : c.record) EXPECT_EQ(record.count(name) ? record.at(name) : L"-", value) << narrow(name);
        EXPECT_EQ(record.count(L"DriveLabel") ? record.at(L"DriveLabel") : L"-", L"BACKUP-A");
        EXPECT_EQ(record.count(L"DriveSerial") ? record.at(L"DriveSerial") : L"-", L"1234ABCD");
        EXPECT_EQ(record.count(L"Operation") ? record.at(L"Operation") : L"-", L"Copy");
        EXPECT_EQ(text(line), c.line);
        closeWindow(main);
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    // Opened again, the project shows its last copy at once.
    auto app = startProject();
    EXPECT_EQ(text(control(app.mainWindow(), ids::LastCopy)), L"Last copied just now to BACKUP-A: all 2 files there (exit code 3)");
}

// The tool hands its work to a copy of itself that runs already and ends at
// once: the copy counts as ended only when that copy has ended too.
TEST_F(LastCopy, WorkHandedToARunningCopyIsFollowedUntilThatCopyEnds) {
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION serving{};
    std::wstring commandLine = L"\"" + std::wstring(CopyToolPath) + L"\" /Serve";
    ASSERT_TRUE(::CreateProcessW(CopyToolPath, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &serving));
    ::CloseHandle(serving.hThread);
    require([&] { return std::filesystem::exists(temp / L"records\\serving"); }, L"the serving copy to wait for work");
    const Environment handOff(L"KESTOMAR_COPYTOOL_HANDOFF", L"1");
    auto app = startProject();
    HWND main = app.mainWindow();
    auto log = copyToTheEnd(main);
    // The serving copy had ended before the end was logged.
    EXPECT_EQ(::WaitForSingleObject(serving.hProcess, 0), WAIT_OBJECT_0);
    ::CloseHandle(serving.hProcess);
    if (!log.empty()) log.front() = withoutDuration(log.front());
    EXPECT_EQ(log, (std::vector<std::wstring>{L"TeraCopy ended after <time>, exit code 0",
                                              L"Checked on the drive: all 2 files there"}));
    EXPECT_NE(records.waitFor(1).result.find("handed over"), std::string::npos);
    EXPECT_EQ(recordOf(project)[L"Check"], L"all there");
    EXPECT_EQ(text(control(main, ids::LastCopy)), L"Last copied just now to BACKUP-A: all 2 files there");

    // A file gone from the drive since: the check asked for by hand finds it missing.
    std::filesystem::remove(L"F:\\Gamma\\deep\\g.txt");
    command(main, ids::MenuCheckLastCopy);
    const MessageBoxInfo box = waitForMessageBox(app);
    EXPECT_EQ(box.text,
              L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 file missing\nChecked on the drive: 1 of 2 "
              L"files there\n1 file missing on the drive: F:\\Gamma\\deep\\g.txt");
    answer(box, IDOK);
    EXPECT_EQ(text(control(main, ids::LastCopy)), L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 file missing\r\nDue now");
    EXPECT_EQ(recordOf(project)[L"Missing"], L"1");
}

// A list file is the copy tool's to read for as long as the tool runs: a
// way out during the run, or a close right after it, leaves it to a tool
// that reads it a second after its start; a later start removes it once
// that tool has ended (the second run's start may already have removed the
// first's).
TEST_F(LastCopy, AToolReadingItsListLateGetsItsFoldersAfterAWayOut) {
    const Environment late(L"KESTOMAR_COPYTOOL_READ_AFTER", L"1000");
    struct Case {
        const char* what;
        bool duringTheRun;
    };
    int starts = 0;
    for (const Case& c : {Case{"a way out during the run", true}, Case{"a close right after the run", false}}) {
        SCOPED_TRACE(c.what);
        auto app = startProject();
        HWND main = app.mainWindow();
        HWND run = startCopy(main);
        if (c.duringTheRun) {
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        } else {
            closeRunAtItsEnd(run);
            closeWindow(main);
        }
        EXPECT_EQ(app.waitForExit(), 0u);
        const CopyToolRecord received = records.waitFor(++starts);
        EXPECT_EQ(received.paths, narrow(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n")) << received.result;
    }
    endCopyTools();
    const std::vector<std::wstring> lists = {listFileOf(records.waitFor(1)), listFileOf(records.waitFor(2))};
    auto app = startProject();
    for (const std::wstring& list : lists)
        require([&] { return !std::filesystem::exists(list); }, L"the list file left behind to go: " + list);
}

// A program that crashed leaves its list file behind: the next start removes it.
TEST_F(LastCopy, AListFileLeftByACrashIsRemovedByTheNextStart) {
    std::vector<std::wstring> lists;
    {
        auto app = startProject();
        (void)app.mainWindow();
        lists = valueNames(std::wstring(SettingsKey) + L"\\ListFiles");
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_TRUE(std::filesystem::exists(lists.front()));
        app.kill();
    }
    auto app = startProject();
    (void)app.mainWindow();
    require([&] { return !std::filesystem::exists(lists.front()); }, L"the list file left by the crash to go");
}

// The copy tool still copies when the program ends: the next start follows
// it, Check Last Copy waits for it, and once it has ended it is checked.
TEST_F(LastCopy, ACopyStillRunningAtTheWayOutIsCheckedOnceItsToolHasEnded) {
    writeDword(SettingsKey, L"CloseTeraCopy", 0);  // the tool keeps its summary open, and runs on
    {
        auto app = startProject();
        HWND main = app.mainWindow();
        HWND run = startCopy(main);
        CopyToolRecords::requireSummaries(1);
        closeRunAtItsEnd(run);
        closeWindow(main);
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    EXPECT_EQ(recordOf(project)[L"Ended"], L"");
    const std::wstring list = listFileOf(records.waitFor(1));

    auto app = startProject();
    HWND main = app.mainWindow();
    HWND line = control(main, ids::LastCopy);
    EXPECT_EQ(text(line), L"Copying to BACKUP-A...");
    command(main, ids::MenuCheckLastCopy);
    const MessageBoxInfo box = waitForMessageBox(app);
    EXPECT_EQ(box.text, L"The last copy of this project has not ended yet");
    answer(box, IDOK);
    EXPECT_TRUE(std::filesystem::exists(list));

    for (HWND summary : CopyToolRecords::summaries()) ::PostMessageW(summary, WM_COMMAND, IDOK, 0);
    require([&] { return text(line) == L"Last copied just now to BACKUP-A: all 2 files there (exit code unknown)"; },
            L"the check once the tool has ended");
    EXPECT_EQ(recordOf(project)[L"Check"], L"all there");
    EXPECT_EQ(recordOf(project)[L"ExitCode"], L"unknown");
    require([&] { return !std::filesystem::exists(list); }, L"the list file to go");
}

// Whatever another program posts as the message that wakes the main window
// for its workers' results, nothing of the program's memory is taken from
// it: the program goes on, and follows a copy as ever.
TEST_F(LastCopy, AResultsMessagePostedByAnotherProgramReachesNothing) {
    auto app = startProject();
    HWND main = app.mainWindow();
    for (const LPARAM garbage : {LPARAM(0x12345678), LPARAM(-1), LPARAM(0x10000)})
        ::PostMessageW(main, ui::WM_APP_RESULTS_WAITING, 0, garbage);
    const auto log = copyToTheEnd(main);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), L"Checked on the drive: all 2 files there");
    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

}  // namespace
