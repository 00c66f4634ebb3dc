// Copies made from the command line, seen as a script sees them (through
// cmd: what they print and the code %ERRORLEVEL% reads), beside a main
// window that goes on working, with a log folder that stays bounded, and
// with a source folder that cannot be read.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/LastCopyFixture.h"
#include "support/Unattended.h"

using namespace e2e;

namespace {

class UnattendedBeside : public LastCopy {
protected:
    std::wstring writeProject(const std::wstring& name, const std::vector<std::string>& sources) {
        std::string entries;
        for (std::size_t i = 0; i < sources.size(); ++i)
            entries += "source" + std::to_string(i) + "=" + sources[i] + "\r\n";
        return temp.writeFile(name, "[Root]\r\nRootDirectory=" + narrow(root) + "\r\n[Source]\r\n" + entries).wstring();
    }
    static bool has(const std::vector<std::wstring>& lines, const std::wstring& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The lines without their times, for output whose lines may carry them.
    static std::vector<std::wstring> untimed(const std::vector<std::wstring>& lines) {
        std::vector<std::wstring> plain;
        for (const std::wstring& line : lines)
            plain.push_back(line.size() > 21 && line[4] == L'-' && line.substr(19, 2) == L"  " ? line.substr(21) : line);
        return plain;
    }
};

// A batch file as the README shows it: the run's lines on standard output,
// its code in %ERRORLEVEL%, and "/?" answered with the usage.
TEST_F(UnattendedBeside, ThroughCmdTheLogIsPrintedAndTheCodeIsTheErrorLevel) {
    const std::wstring job = writeProject(L"job.vlpj", {"Alpha", "Gamma"});
    const std::wstring exe = kestomarPath().wstring();
    const auto batch = temp.writeFile(
        L"backup.cmd", narrow(L"@echo off\r\n\"" + exe + L"\" /copy \"" + job + L"\"\r\necho code=%ERRORLEVEL%\r\n\"" +
                              exe + L"\" /?\r\necho code=%ERRORLEVEL%\r\n\"" + exe + L"\" /copy \"" + job +
                              L"\" /drive BACKUP-B\r\nexit /b %ERRORLEVEL%\r\n"));
    const ConsoleRun run = runBatch(batch);
    EXPECT_EQ(run.exitCode, 5u);
    const std::vector<std::wstring> lines = untimed(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with(L"Log file: ")) << narrow(lines.front());
    for (const std::wstring& line : {std::wstring(L"Launching TeraCopy"), std::wstring(L"Checked on the drive: all 2 files there"),
                                     std::wstring(L"Exit code 0: copied (or moved) and every file there"),
                                     std::wstring(L"code=0"), std::wstring(L"  8  cancelled"),
                                     std::wstring(L"Error: BACKUP-B is not connected")})
        EXPECT_TRUE(has(lines, line)) << narrow(line);
    const auto usage = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with(L"Kestomar.exe /copy"); });
    ASSERT_NE(usage, lines.end());
    EXPECT_EQ(std::count(usage, lines.end(), L"code=0"), 1);
    // The printed lines are the log file's.
    const std::filesystem::path file = lines.front().substr(10);
    const std::vector<std::wstring> logged = readRunLog(file);
    EXPECT_EQ(logged, std::vector<std::wstring>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logged.size())));
}

// The main window is open with another project while a run waits for its
// tool: a start still opens a window, the window copies its own project,
// and the run goes on to its own end.
TEST_F(UnattendedBeside, ARunAndTheMainWindowWorkSideBySide) {
    const std::wstring script = writeProject(L"script.vlpj", {"Alpha"});
    std::optional<ConsoleRunUnderWay> run;
    {
        const Environment slow(L"KESTOMAR_COPYTOOL_READ_AFTER", L"120000");
        run.emplace(std::vector<std::wstring>{L"/copy", script});
    }
    run->waitForLine(L"Waiting for TeraCopy to end");
    AppProcess app = AppProcess::start({writeProject(L"window.vlpj", {"Gamma"})}, temp.path());
    pid_ = app.pid();
    HWND runWindow = startCopy(app.mainWindow());
    // The window's copy is done while the run still waits for its own tool.
    EXPECT_NE(records.waitFor(1).result.find("Gamma"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(L"F:\\Gamma\\deep\\g.txt"));
    EXPECT_TRUE(run->running());
    // The window follows every process of the tool, the run's too: once the
    // run's tool (held back, so it copied nothing) has ended, both check.
    endCopyTools();
    EXPECT_EQ(run->waitForExit(), 2u);
    const std::vector<std::wstring> windowLog = logUpTo(runWindow, L"Checked on the drive");
    EXPECT_TRUE(has(windowLog, L"Checked on the drive: all 1 file there"));
    closeRunAtItsEnd(runWindow);
    const std::vector<std::wstring> log = readRunLog(runLogOf(run->pid()));
    EXPECT_TRUE(has(log, L"1 file missing on the drive: F:\\Alpha\\a.txt"));
    EXPECT_EQ(recordOf(script)[L"Missing"], L"1");
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

// The folder keeps the newest run logs; the other files there stay.
TEST_F(UnattendedBeside, TheLogFolderKeepsTheNewestRunLogs) {
    const std::filesystem::path folder = runLogFolder();
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> planted;
    for (int i = 0; i < 305; ++i) {
        wchar_t name[64];
        swprintf(name, 64, L"copy-20000101-%06d-1.log", i);
        planted.push_back(folder / name);
        std::ofstream(planted.back()) << "old";
    }
    const std::filesystem::path trace = folder / L"trace.log";
    const bool traceWasThere = std::filesystem::exists(trace);
    if (!traceWasThere) std::ofstream(trace) << "trace";

    const UnattendedRun run = runUnattended({L"/copy"});
    EXPECT_EQ(run.exitCode, 7u);
    std::size_t runLogs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().wstring().starts_with(L"copy-")) ++runLogs;
    EXPECT_EQ(runLogs, 300u);
    EXPECT_TRUE(std::filesystem::exists(run.logFile));
    EXPECT_TRUE(std::filesystem::exists(trace));
    EXPECT_FALSE(std::filesystem::exists(planted.front()));
    EXPECT_TRUE(std::filesystem::exists(planted.back()));
    std::error_code ignored;
    for (const auto& file : planted) std::filesystem::remove(file, ignored);
    if (!traceWasThere) std::filesystem::remove(trace, ignored);
}

// R:\\root\\Pictures holds a.txt and a folder "refused" that cannot be
// listed (tests/e2e/CMakeLists.txt mounts the share).
class RefusingShareUnattended : public UnattendedBeside {
protected:
    void SetUp() override {
        UnattendedBeside::SetUp();
        if (::GetFileAttributesW(L"R:\\root\\Pictures\\a.txt") == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "no refusing share at R: (it needs /dev/fuse, fusermount3 and python3-fusepy)";
        root = L"R:\\root";
    }
};

TEST_F(RefusingShareUnattended, ASourceFolderThatCannotBeReadIsCodeTwo) {
    const std::wstring pictures = writeProject(L"pictures.vlpj", {"Pictures"});
    const UnattendedRun run = runUnattended({L"/copy", pictures});
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_TRUE(has(run.log, L"1 folder could not be read"));
    EXPECT_TRUE(run.windows.empty());
    EXPECT_EQ(recordOf(pictures)[L"Unreadable"], L"1");
}

}  // namespace
