// A project copied onto two backup drives in turn: each drive keeps its own
// record, the main window shows a line per drive, the most recent first, and
// says in words which drive is due for a copy after the interval the user
// chose; a record stored in the older form, one per project, still reads back
// as its drive's.
#include <windows.h>

#include <cstdio>

#include "support/LastCopyFixture.h"
#include "support/Scenario.h"
#include "support/TwoBackupDrives.h"
#include "ui/mainForm.h"
#include "ui/startForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

class DriveRotation : public LastCopy {
protected:
    void SetUp() override {
        LastCopy::SetUp();
        drives_.emplace(temp.path());
        ASSERT_TRUE(drives_->place(L'G'));  // BACKUP-A at G:, BACKUP-B at H:
    }
    void TearDown() override {
        drives_.reset();
        LastCopy::TearDown();
    }

    // A copy onto the drive at `letter`, chosen in the copy options, run to
    // the end of its check.
    void copyOnto(HWND main, wchar_t letter) {
        click(control(main, ids::StartCopy));
        HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
        HWND drive = control(options, ui::StartIds::TargetDrive);
        const int index = indexOfDrive(drive, letter);
        ASSERT_GE(index, 0);
        selectComboItem(drive, index);
        click(control(options, ui::StartIds::Copy));
        HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
        logUpTo(run, L"Checked on the drive");
        closeRunAtItsEnd(run);
    }

    // The project's key in the records.
    std::wstring projectKey() const {
        for (const std::wstring& name : subkeys(RecordsKey)) {
            const auto stored = readValue(RecordsKey + L"\\" + name, L"Project");
            if (stored && stored->string() == project) return RecordsKey + L"\\" + name;
        }
        return L"-";
    }

    std::optional<TwoBackupDrives> drives_;
};

// "2026-12-17T22:40:00Z" for a moment `secondsAgo` before now.
std::wstring UtcSecondsAgo(std::int64_t secondsAgo) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER at{};
    at.LowPart = now.dwLowDateTime;
    at.HighPart = now.dwHighDateTime;
    at.QuadPart -= static_cast<ULONGLONG>(secondsAgo) * 10'000'000ull;
    const FILETIME then{at.LowPart, at.HighPart};
    SYSTEMTIME utc{};
    ::FileTimeToSystemTime(&then, &utc);
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u-%02u-%02uT%02u:%02u:%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute,
                  utc.wSecond);
    return text;
}

TEST_F(DriveRotation, EachDriveKeepsItsLastCopyAndTheWindowShowsALinePerDriveTheMostRecentFirst) {
    {
        auto app = startProject();
        copyOnto(app.mainWindow(), L'G');
        EXPECT_EQ(text(control(app.mainWindow(), ids::LastCopy)), L"Last copied just now to BACKUP-A: all 2 files there");
        closeWindow(app.mainWindow());
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    // A copy onto the other drive that leaves a file behind is not a copy for
    // being due: that drive is due at once, the first stays as it was.
    const std::wstring both =
        L"BACKUP-B: just now, 1 of 2 files there, 1 file missing; due now\r\n"
        L"BACKUP-A: just now, all 2 files there";
    {
        const Environment leave(L"KESTOMAR_COPYTOOL_LEAVE", L"g.txt");
        auto app = startProject();
        copyOnto(app.mainWindow(), L'H');
        EXPECT_EQ(text(control(app.mainWindow(), ids::LastCopy)), both);
        closeWindow(app.mainWindow());
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    // The project's last copy is the one onto BACKUP-B; each drive has its own.
    const std::wstring key = projectKey();
    EXPECT_EQ(readValue(key, L"DriveLabel") ? readValue(key, L"DriveLabel")->string() : L"-", L"BACKUP-B");
    std::vector<std::wstring> labels;
    for (const std::wstring& drive : subkeys(key)) labels.push_back(readValue(key + L"\\" + drive, L"DriveLabel")->string());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"BACKUP-A", L"BACKUP-B"}));

    // Started again, the lines are read back; the last copy is checked by hand.
    auto again = startProject();
    EXPECT_EQ(text(control(again.mainWindow(), ids::LastCopy)), both);
    command(again.mainWindow(), ids::MenuCheckLastCopy);
    const MessageBoxInfo box = waitForMessageBox(again);
    EXPECT_EQ(box.text.substr(0, box.text.find(L'\n')), L"Last copy just now to BACKUP-B: 1 of 2 files there, 1 file missing");
    answer(box, IDOK);
}

TEST_F(DriveRotation, AnOlderRecordIsItsDrivesAndADriveIsDueAfterTheIntervalTheUserChose) {
    {
        auto app = startProject();
        copyOnto(app.mainWindow(), L'G');
        closeWindow(app.mainWindow());
        app.waitForExit();
    }
    // The record as it was stored before drives had keys of their own, made
    // 41 days old.
    const std::wstring key = projectKey();
    ASSERT_EQ(::RegDeleteTreeW(HKEY_CURRENT_USER, (key + L"\\" + subkeys(key).at(0)).c_str()), ERROR_SUCCESS);
    ASSERT_TRUE(subkeys(key).empty());
    writeString(key, L"Started", UtcSecondsAgo(41 * 86400 + 600));
    writeString(key, L"Ended", UtcSecondsAgo(41 * 86400));
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"LastWhole");

    auto app = startProject();
    HWND main = app.mainWindow();
    HWND line = control(main, ids::LastCopy);
    EXPECT_EQ(text(line), L"Last copied 41 days ago to BACKUP-A: all 2 files there\r\nDue since 34 days");
    copyOnto(main, L'H');
    EXPECT_EQ(text(line), L"BACKUP-B: just now, all 2 files there\r\nBACKUP-A: 41 days ago, due since 34 days");

    struct Case {
        int command;
        DWORD stored;
        const wchar_t* lines;
    };
    const Case cases[] = {
        {ids::MenuCopyNever, 0, L"BACKUP-B: just now, all 2 files there\r\nBACKUP-A: 41 days ago, all 2 files there"},
        {ids::MenuCopyEvery30Days, 30, L"BACKUP-B: just now, all 2 files there\r\nBACKUP-A: 41 days ago, due since 11 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        command(main, c.command);
        EXPECT_EQ(text(line), c.lines);
        const auto stored = readValue(key, L"CopyIntervalDays");
        EXPECT_EQ(stored ? stored->dword() : 999u, c.stored);
    }
    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
    auto again = startProject();
    EXPECT_EQ(text(control(again.mainWindow(), ids::LastCopy)), cases[1].lines);
}

}  // namespace
