// The last copy and the drives: the drive the project was copied to is
// found under the letter it has now, and a check looks at that drive only.
#include <windows.h>

#include <tuple>

#include "shared/CopyRunLog.h"
#include "shared/UnixPath.h"
#include "support/LastCopyFixture.h"
#include "support/TwoBackupDrives.h"
#include "support/Scenario.h"
#include "ui/support/Drives.h"
#include "ui/mainForm.h"
#include "ui/startForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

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
    EXPECT_EQ(text(control(main, ids::LastCopy)), L"Last copy just now to BACKUP-A: not connected, not checked\r\nDue now");
}
}  // namespace
