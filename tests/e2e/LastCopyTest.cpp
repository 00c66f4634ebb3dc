// A copy followed to its end from the outside: the stand-in copy tool copies
// onto F: (a drive that tells its label), leaves some files, ends with a
// given code or hands its work to a copy of itself already running; the run log's end line, the check of what
// landed, the project's record in the registry and the main window's line
// about the last copy follow each.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

#include "shared/CopyRunLog.h"
#include "shared/UnixPath.h"
#include "support/BackupDrive.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/support/Drives.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

class Environment {
public:
    Environment(const wchar_t* name, const std::wstring& value) : name_(name) {
        if (!value.empty()) ::SetEnvironmentVariableW(name, value.c_str());
    }
    ~Environment() { ::SetEnvironmentVariableW(name_, nullptr); }

private:
    const wchar_t* name_;
};

class LastCopy : public CopyOntoBackupDrive {
protected:
    void SetUp() override {
        CopyOntoBackupDrive::SetUp();
        temp.writeFile(L"root\\Alpha\\a.txt", "alpha");
        temp.writeFile(L"root\\Gamma\\deep\\g.txt", "gamma");
    }

    // The list file named in the tool's parameters (`*"path"`).
    static std::wstring listFileOf(const CopyToolRecord& received) {
        const std::size_t start = received.parameters.find("*\"");
        const std::size_t end = start == std::string::npos ? start : received.parameters.find('"', start + 2);
        if (end == std::string::npos) return L"-";
        const std::string path = received.parameters.substr(start + 2, end - start - 2);  // UTF-8
        std::wstring wide(path.size(), L'\0');
        wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
            CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), static_cast<int>(wide.size()))));
        return wide;
    }

    // Starts a copy and waits, with the run window open, until its log has
    // heard of the tool's end and of the check; the log's lines from the
    // tool's start on.
    std::vector<std::wstring> copyToTheEnd(HWND main) {
        HWND run = startCopy(main);
        const std::vector<std::wstring> log = logUpTo(run, L"Checked on the drive");
        auto launched = std::find(log.begin(), log.end(), L"Launching TeraCopy");
        EXPECT_NE(launched, log.end());
        std::vector<std::wstring> fromLaunch(launched + std::min<std::ptrdiff_t>(2, log.end() - launched), log.end());
        click(control(run, ui::ProcessingIds::Close));
        waitUntilClosed(run);
        return fromLaunch;
    }

    // The tool's end line without its duration.
    static std::wstring withoutDuration(std::wstring line) {
        const std::wstring start = L"TeraCopy ended after ";
        const std::size_t comma = line.find(L", exit code ");
        if (!line.starts_with(start) || comma == std::wstring::npos) return line;
        return start + L"<time>" + line.substr(comma);
    }

    // Closes the run window once the run has ended.
    static void closeRunAtItsEnd(HWND run) {
        HWND close = control(run, ui::ProcessingIds::Close);
        require([&] { return ::IsWindowEnabled(close) != FALSE; }, L"the run's end");
        click(close);
        waitUntilClosed(run);
    }
};

TEST_F(LastCopy, TheToolsEndTheCheckTheRecordAndTheMainWindowsLine) {
    struct Case {
        const char* what;
        std::wstring leave, exitCode;
        std::vector<std::wstring> log;                // after the command line
        std::map<std::wstring, std::wstring> record;  // some of its values
        std::wstring line;
    };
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
    EXPECT_EQ(text(control(main, ids::LastCopy)), L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 file missing");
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

namespace {

// Two backup drives that differ only in label and serial number, given the
// letters G: and H: and swapped between them as a test asks.
class TwoBackupDrives {
public:
    explicit TwoBackupDrives(const std::filesystem::path& under) {
        for (const auto& [name, label, serial] : {std::tuple{L"driveA", "BACKUP-A", "1111aaaa"},
                                                  std::tuple{L"driveB", "BACKUP-B", "2222bbbb"}}) {
            const auto folder = under / name;
            std::filesystem::create_directories(folder);
            std::ofstream(folder / L".windows-label", std::ios::binary) << label;
            std::ofstream(folder / L".windows-serial", std::ios::binary) << serial;
            folders_.push_back(testshared::UnixPathOf(folder.wstring()));
        }
    }
    ~TwoBackupDrives() {
        for (wchar_t letter : {L'G', L'H'}) uitest::mountmgr::Define(letter, DRIVE_NO_ROOT_DIR, "");
    }
    // BACKUP-A on `a`, BACKUP-B on the other of G: and H:.
    bool place(wchar_t a) const {
        const wchar_t b = a == L'G' ? L'H' : L'G';
        return !folders_[0].empty() && uitest::mountmgr::Define(a, DRIVE_REMOTE, folders_[0]) &&
               uitest::mountmgr::Define(b, DRIVE_REMOTE, folders_[1]);
    }

    // Only the drive `which` (0 BACKUP-A, 1 BACKUP-B) at `letter` (none for
    // 0); G: and H: are otherwise empty.
    bool placeOnly(wchar_t letter, int which) const {
        for (const wchar_t each : {L'G', L'H'}) uitest::mountmgr::Define(each, DRIVE_NO_ROOT_DIR, "");
        return !letter || uitest::mountmgr::Define(letter, DRIVE_REMOTE, folders_[static_cast<std::size_t>(which)]);
    }

private:
    std::vector<std::string> folders_;
};

wchar_t selectedDrive(HWND combo) {
    const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index < 0 ? L'-' : static_cast<wchar_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

int indexOfDrive(HWND combo, wchar_t letter) {
    for (int i = 0, n = comboCount(combo); i < n; ++i)
        if (static_cast<wchar_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == letter) return i;
    return -1;
}

// The drive the project was copied to is found by its label and serial number
// under the letter it has now; a run onto the other drive is warned about.
TEST_F(LastCopy, TheProjectsDriveIsSelectedUnderItsNewLetterAndAnotherDriveIsWarnedAbout) {
    const TwoBackupDrives drives(temp.path());
    ASSERT_TRUE(drives.place(L'G'));
    writeString(SettingsKey, L"TargetDrive", L"G");
    {
        auto app = startProject();
        const auto log = copyToTheEnd(app.mainWindow());
        EXPECT_EQ(log.back(), L"Checked on the drive: all 2 files there");
        EXPECT_EQ(text(control(app.mainWindow(), ids::LastCopy)), L"Last copied just now to BACKUP-A: all 2 files there");
        closeWindow(app.mainWindow());
        app.waitForExit();
    }
    EXPECT_EQ(recordOf(project)[L"DriveLabel"], L"BACKUP-A");
    EXPECT_EQ(readValue(SettingsKey, L"TargetDriveLabel")->string(), L"BACKUP-A");
    EXPECT_EQ(readValue(SettingsKey, L"TargetDriveSerial")->string(), L"1111AAAA");

    ASSERT_TRUE(drives.place(L'H'));  // the two drives swap their letters
    auto app = startProject();
    HWND main = app.mainWindow();
    click(control(main, ids::StartCopy));
    HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
    HWND drive = control(options, ui::StartIds::TargetDrive);
    EXPECT_EQ(selectedDrive(drive), L'H');
    EXPECT_EQ(readValue(SettingsKey, L"TargetDrive")->string(), L"G");

    selectComboItem(drive, indexOfDrive(drive, L'G'));  // BACKUP-B, where BACKUP-A was
    click(control(options, ui::StartIds::Copy));
    HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
    HWND output = control(run, ui::ProcessingIds::Output);
    require([&] { return text(output).find(L"Launching TeraCopy") != std::wstring::npos; }, L"the launch");
    const auto log = testshared::SplitLogLines(text(output));
    EXPECT_NE(std::find(log.begin(), log.end(),
                        L"Warning: This project was last copied to BACKUP-A (now H:), not to the target drive"),
              log.end());
}

// The stand-in tool's summary, left open when it is not told to close: the
// copy ends when it is closed.
void closeToolSummary() {
    HWND summary = nullptr;
    require([&] { return (summary = ::FindWindowW(nullptr, L"TeraCopy (stand-in)")) != nullptr; }, L"the tool's summary");
    ::PostMessageW(summary, WM_COMMAND, IDOK, 0);
}

// A check, by hand or after the tool's end, looks at the drive copied to and
// at no other: not connected, nothing is checked and a good record stays.
TEST_F(LastCopy, TheCheckLooksAtTheDriveCopiedToOrAtNone) {
    const TwoBackupDrives drives(temp.path());
    ASSERT_TRUE(drives.place(L'G'));
    writeString(SettingsKey, L"TargetDrive", L"G");
    auto app = startProject();
    HWND main = app.mainWindow();
    HWND line = control(main, ids::LastCopy);
    copyToTheEnd(main);
    const std::wstring good = L"Last copied just now to BACKUP-A: all 2 files there";
    ASSERT_EQ(text(line), good);

    struct Case {
        const char* what;
        bool (*arrange)(const TwoBackupDrives&);
        std::wstring box;
    };
    const Case cases[] = {
        {"another drive at its letter", [](const TwoBackupDrives& d) { return d.placeOnly(L'G', 1); },
         good + L"\nBACKUP-A is not connected: not checked"},
        {"no drive at all", [](const TwoBackupDrives& d) { return d.placeOnly(0, 0); },
         good + L"\nBACKUP-A is not connected: not checked"},
        {"under another letter", [](const TwoBackupDrives& d) { return d.place(L'H'); },
         good + L"\nChecked on the drive: all 2 files there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.arrange(drives));
        command(main, ids::MenuCheckLastCopy);
        const MessageBoxInfo box = waitForMessageBox(app);
        EXPECT_EQ(box.text, c.box);
        answer(box, IDOK);
        EXPECT_EQ(text(line), good);
        const auto record = recordOf(project);
        EXPECT_EQ(record.count(L"Check") ? record.at(L"Check") : L"-", L"all there");
        EXPECT_EQ(record.count(L"FilesThere") ? record.at(L"FilesThere") : L"-", L"2");
    }
}

// The drive copied to is taken away, and another given its letter, while the
// tool's window is still open: the copy's end is recorded, its check is not.
TEST_F(LastCopy, ADriveSwappedBeforeTheToolEndsIsNotChecked) {
    const TwoBackupDrives drives(temp.path());
    ASSERT_TRUE(drives.place(L'G'));
    writeString(SettingsKey, L"TargetDrive", L"G");
    writeDword(SettingsKey, L"CloseTeraCopy", 0);
    auto app = startProject();
    HWND main = app.mainWindow();
    click(control(main, ids::StartCopy));
    click(control(waitForTopLevelWindow(pid_, ui::StartWindowClassName), ui::StartIds::Copy));
    HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
    HWND output = control(run, ui::ProcessingIds::Output);
    EXPECT_NE(records.waitFor(1).result.find("done"), std::string::npos);
    ASSERT_TRUE(drives.placeOnly(L'G', 1));
    closeToolSummary();
    require([&] { return text(output).find(L"TeraCopy ended after") != std::wstring::npos; }, L"the tool's end");
    std::vector<std::wstring> log;
    require([&] {
        log = testshared::SplitLogLines(text(output));
        return !log.empty() && log.back().find(L"not checked") != std::wstring::npos;
    },
            L"the check left undone in the log");
    EXPECT_EQ(log.back(), L"BACKUP-A is not connected: not checked");
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::wstring& l) { return l.starts_with(L"Checked"); }), 0);
    const auto record = recordOf(project);
    EXPECT_EQ(record.count(L"Check") ? record.at(L"Check") : L"-", L"drive not connected");
    EXPECT_EQ(record.count(L"DriveLabel") ? record.at(L"DriveLabel") : L"-", L"BACKUP-A");
    EXPECT_EQ(text(control(main, ids::LastCopy)), L"Last copy just now to BACKUP-A: not connected, not checked");
}
}  // namespace
