// Copies made from the command line, as a script or the Task Scheduler makes
// them: each exit code reached by its real cause, with the run's log file
// and the project's record looked at each time, and no window made by the
// run at all (every run here is watched by a hook on window creation).
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/LastCopyFixture.h"
#include "support/Unattended.h"

using namespace e2e;

namespace {

class Unattended : public LastCopy {
protected:
    std::wstring writeProject(const std::vector<std::string>& sources, const std::wstring& name = L"job.vlpj") {
        std::string entries;
        for (std::size_t i = 0; i < sources.size(); ++i)
            entries += "source" + std::to_string(i) + "=" + sources[i] + "\r\n";
        project = temp.writeFile(name, "[Root]\r\nRootDirectory=" + narrow(root) + "\r\n[Source]\r\n" + entries).wstring();
        return project;
    }

    // Runs a copy of the project with these switches; the run made no window.
    UnattendedRun copy(std::vector<std::wstring> switches = {}) {
        switches.insert(switches.begin(), {L"/copy", project});
        return copyWith(switches);
    }
    static UnattendedRun copyWith(const std::vector<std::wstring>& arguments) {
        UnattendedRun run = runUnattended(arguments);
        EXPECT_FALSE(run.logFile.empty()) << "no log file";
        EXPECT_FALSE(run.log.empty());
        if (!run.log.empty()) {
            EXPECT_EQ(run.log.front(), L"Log file: " + run.logFile.wstring());
            EXPECT_TRUE(run.log.back().starts_with(L"Exit code " + std::to_wstring(run.exitCode) + L": "))
                << narrow(run.log.back());
        }
        std::wstring windows;
        for (const std::wstring& name : run.windows) windows += name + L" ";
        EXPECT_TRUE(run.windows.empty()) << narrow(windows);
        return run;
    }

    static bool has(const std::vector<std::wstring>& log, const std::wstring& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::wstring recorded(const std::wstring& name) {
        const auto record = recordOf(project);
        return record.count(name) ? record.at(name) : L"-";
    }
};

TEST_F(Unattended, EachEndOfACopyIsItsCodeLogAndRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> sources;
        std::wstring leave;
        DWORD code;
        std::vector<std::wstring> lines;              // among the log's
        std::map<std::wstring, std::wstring> record;  // some of its values
    };
    const Case cases[] = {
        {"whole", {"Alpha", "Gamma"}, L"", 0, {L"Checked on the drive: all 2 files there", L"Exit code 0: copied (or moved) and every file there"}, {{L"Check", L"all there"}, {L"FilesThere", L"2"}, {L"ExitCode", L"0"}}},
        {"a folder skipped", {"Alpha", "Missing"}, L"", 1, {L"Warning: Path does not exist (" + root + L"\\Missing)", L"Checked on the drive: all 1 file there", L"Exit code 1: copied (or moved) and every file there, with warnings"}, {{L"Check", L"all there"}, {L"FilesThere", L"1"}}},
        {"a file the tool left", {"Alpha", "Gamma"}, L"g.txt", 2, {L"1 file missing on the drive: F:\\Gamma\\deep\\g.txt", L"Exit code 2: copied, but files are missing, differ or could not be read"}, {{L"Check", L"problems"}, {L"Missing", L"1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearDrive();
        writeProject(c.sources);
        const Environment leave(L"KESTOMAR_COPYTOOL_LEAVE", c.leave);
        const UnattendedRun run = copy();
        EXPECT_EQ(run.exitCode, c.code);
        for (const std::wstring& line : c.lines) EXPECT_TRUE(has(run.log, line)) << narrow(line);
        EXPECT_TRUE(has(run.log, L"Target Drive: F:\\"));
        for (const auto& [name, value] : c.record) EXPECT_EQ(recorded(name), value) << narrow(name);
        EXPECT_NE(recorded(L"Ended"), L"");
        EXPECT_EQ(recorded(L"DriveLabel"), L"BACKUP-A");
    }
    // The tool was told to close at its end, without a summary to answer.
    EXPECT_NE(records.waitFor(1).parameters.find(" /Close"), std::string::npos);
}

// Asked to, the tool stays open at its end: the run waits until its summary
// is closed, however long that takes.
TEST_F(Unattended, WithNoCloseTheRunWaitsUntilTheToolIsClosed) {
    writeProject({"Alpha"});
    const ConsoleRunUnderWay run({L"/copy", project, L"-NOCLOSE"});
    CopyToolRecords::requireSummaries(1);
    EXPECT_NE(records.waitFor(1).parameters.find(" /NoClose"), std::string::npos);
    EXPECT_TRUE(run.running());
    EXPECT_EQ(recorded(L"Ended"), L"");
    for (HWND summary : CopyToolRecords::summaries()) ::PostMessageW(summary, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(run.waitForExit(), 0u);
    EXPECT_NE(recorded(L"Ended"), L"");
    EXPECT_EQ(readRunLog(runLogOf(run.pid())).back(), L"Exit code 0: copied (or moved) and every file there");
}

TEST_F(Unattended, WhatStopsARunBeforeItsStartIsCodeThreeOrFourWithNoRecord) {
    installCopyTool();
    const std::wstring notATool = temp.writeFile(L"tool\\TeraCopy.exe", "not a program").wstring();
    struct Case {
        const char* what;
        std::wstring rootText, projectName, tool;
        DWORD code;
        std::wstring line;
    };
    const Case cases[] = {
        {"a missing root", root + L"\\gone", L"job.vlpj", CopyToolPath, 3,
         L"Error: Path \"" + root + L"\\gone\" does not exist"},
        {"no project file", root, L"", CopyToolPath, 3, L"Error: Project file \"" + (temp / L"none.vlpj").wstring() + L"\" does not exist"},
        {"not a project", root, L"job.txt", CopyToolPath, 3, L"Error: Invalid project file extension: \".txt\""},
        {"a tool that cannot start", root, L"job.vlpj", notATool, 4, L"Error: TeraCopy could not be started: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeString(SettingsKey, L"ExecutablePath", c.tool);
        const std::wstring saved = root;
        root = c.rootText;
        const std::wstring file = c.projectName.empty() ? (temp / L"none.vlpj").wstring() : writeProject({"Alpha"}, c.projectName);
        root = saved;
        const UnattendedRun run = copyWith({L"/copy", file});
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(std::any_of(run.log.begin(), run.log.end(), [&](const auto& l) { return l.starts_with(c.line); }))
            << narrow(c.line);
        EXPECT_TRUE(recordOf(file).empty());
    }
    EXPECT_EQ(records.count(), 0);
}

// A first start with no copy tool where it is looked for by default: the
// window would ask for it; a script's run says so in its log and ends.
TEST_F(Unattended, WithoutTheCopyToolAndItsSettingNothingIsShown) {
    deleteSettings();
    writeString(SettingsKey, L"TargetDrive", L"F");
    std::error_code ignored;
    std::filesystem::remove(CopyToolPath, ignored);
    writeProject({"Alpha"});
    const UnattendedRun run = copy();
    installCopyTool();
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_TRUE(has(run.log, L"Error: TeraCpy executable does not exist"));
    EXPECT_TRUE(recordOf(project).empty());
    // The hook does see windows: a start of the window's makes them.
    EXPECT_FALSE(runWatched({project}, 10s, true).windows.empty());
}

TEST_F(Unattended, TheDriveIsFoundByWhatTheCommandLineSaysOrByTheProjectsLastCopy) {
    writeProject({"Alpha"});
    // The stored target is a letter no drive has: only /drive can find F:.
    writeString(SettingsKey, L"TargetDrive", L"Q");
    struct Case {
        std::vector<std::wstring> switches;
        DWORD code;
        std::wstring line;
    };
    const Case cases[] = {
        {{}, 5, L"Error: drive Q is not connected"},
        {{L"/drive", L"BACKUP-B"}, 5, L"Error: BACKUP-B is not connected"},
        {{L"-DRIVE", L"9999-0000"}, 5, L"Error: 9999-0000 is not connected"},
        {{L"/drive", L"P:"}, 5, L"Error: drive P is not connected"},
        {{L"/drive", L"1234abcd"}, 0, L"Target Drive: F:\\"},
        {{L"/drive", L"backup-a", L"/operation", L"Test"}, 0, L"Target Drive: F:\\"},
        // Last copied to BACKUP-A: found wherever it is, whatever is stored.
        {{}, 0, L"Target Drive: F:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.line));
        const UnattendedRun run = copy(c.switches);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(has(run.log, c.line));
    }
    // A test writes nothing and is not recorded; the overrides changed no setting.
    EXPECT_TRUE(records.waitFor(2).parameters.starts_with("Test ")) << records.waitFor(2).parameters;
    EXPECT_EQ(readValue(SettingsKey, L"TargetDrive")->string(), L"Q");
    EXPECT_FALSE(readValue(SettingsKey, L"OperationStr"));
    EXPECT_EQ(recorded(L"Operation"), L"Copy");
}

TEST_F(Unattended, AWrongCommandLineIsCodeSevenAndSaysWhy) {
    writeProject({"Alpha"});
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{L"/copy"}, L"Error: /copy needs the project file to copy (Kestomar.exe /? shows the usage)"},
        {{L"/copy", project, L"/fast"}, L"Error: Unknown switch or argument: /fast (Kestomar.exe /? shows the usage)"},
        {{L"-copy", project, L"/operation", L"Sync"},
         L"Error: Unknown operation: Sync (Copy, Move or Test) (Kestomar.exe /? shows the usage)"},
    };
    for (const auto& [arguments, line] : cases) {
        const UnattendedRun run = copyWith(arguments);
        EXPECT_EQ(run.exitCode, 7u);
        EXPECT_EQ(run.log, (std::vector<std::wstring>{L"Log file: " + run.logFile.wstring(), line,
                                                      L"Exit code 7: the command line is wrong"}));
    }
    EXPECT_EQ(records.count(), 0);
    EXPECT_TRUE(recordOf(project).empty());
}

// A copy tool that never ends is the user's copy: the run waits for it, and
// a second run of the project ends at once meanwhile. Ctrl+C (or Ctrl+Break)
// ends the wait; what is known stays in the log and the record.
TEST_F(Unattended, ASecondRunEndsAtOnceAndCtrlCEndsTheWaitWithWhatIsKnown) {
    writeProject({"Alpha", "Gamma"});
    const Environment slow(L"KESTOMAR_COPYTOOL_READ_AFTER", L"120000");
    const ConsoleRunUnderWay first({L"/copy", project});
    first.waitForLine(L"Waiting for TeraCopy to end");
    EXPECT_EQ(recorded(L"Ended"), L"");

    const UnattendedRun second = copy();
    EXPECT_EQ(second.exitCode, 6u);
    EXPECT_TRUE(has(second.log, L"Error: Another run of this project is under way"));
    EXPECT_FALSE(has(second.log, L"Launching TeraCopy"));

    first.interrupt();
    EXPECT_EQ(first.waitForExit(), 8u);
    const std::vector<std::wstring> log = readRunLog(runLogOf(first.pid()));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2],
              L"Cancelled: TeraCopy goes on by itself; its end is not waited for, and the copy is not checked");
    EXPECT_EQ(log.back(), L"Exit code 8: cancelled");
    EXPECT_EQ(recorded(L"Ended"), L"");
    EXPECT_EQ(recorded(L"Folders"), L"2");
}

}  // namespace
