// What the check of a copy's landing may call "all there", tried from the
// outside with the stand-in copy tool copying onto F: (BACKUP-A): a check by
// hand after the list was cleared, a file on the drive that the default
// existing-file switch keeps at another size, a test after a copy, and two
// listed folders with the same last name; and a source folder that cannot be
// read, on a FUSE share mapped as R: (tests/e2e/CMakeLists.txt mounts it).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "shared/CopyRunLog.h"
#include "support/BackupDrive.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"
#include "ui/support/Drives.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

class LandingTruth : public CopyOntoBackupDrive {
protected:
    // Runs the project's copy and returns the log's lines from the tool's end
    // on, once the check has been logged.
    std::vector<std::wstring> runToTheEnd(HWND main, const wchar_t* lastLineStart = L"Checked on the drive") {
        HWND run = startCopy(main);
        const std::vector<std::wstring> log = logUpTo(run, lastLineStart);
        const auto ended = std::find_if(log.begin(), log.end(),
                                        [](const std::wstring& l) { return l.starts_with(L"TeraCopy ended after "); });
        EXPECT_NE(ended, log.end());
        std::vector<std::wstring> fromEnd(ended == log.end() ? log.end() : ended + 1, log.end());
        click(control(run, ui::ProcessingIds::Close));
        waitUntilClosed(run);
        return fromEnd;
    }

    std::wstring lineOf(HWND main) { return text(control(main, ids::LastCopy)); }
    void waitForLine(HWND main, const std::wstring& expected) {
        require([&] { return lineOf(main) == expected; }, L"the main window's line: " + expected);
    }
};

// The check asks about the folders the copy took, not about the list as it
// is now; with none of them left to compare it says so.
TEST_F(LandingTruth, ACheckByHandChecksTheFoldersOfTheCopyWhateverTheListHoldsNow) {
    temp.writeFile(L"root\\Alpha\\a.txt", "alpha");
    temp.writeFile(L"root\\Gamma\\deep\\g.txt", "gamma");
    auto app = startProject({"Alpha", "Gamma"});
    HWND main = app.mainWindow();
    EXPECT_EQ(runToTheEnd(main), (std::vector<std::wstring>{L"Checked on the drive: all 2 files there"}));
    EXPECT_EQ(lineOf(main), L"Last copied just now to BACKUP-A: all 2 files there");

    std::filesystem::remove(L"F:\\Gamma\\deep\\g.txt");
    click(main, ids::ClearSources);
    waitForLine(main, L"Last copied just now to BACKUP-A: all 2 files there; 2 folders of that copy no longer listed");
    command(main, ids::MenuCheckLastCopy);
    MessageBoxInfo box = waitForMessageBox(app);
    EXPECT_EQ(box.text,
              L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 file missing\n"
              L"Checked on the drive: 1 of 2 files there\n"
              L"1 file missing on the drive: F:\\Gamma\\deep\\g.txt");
    answer(box, IDOK);
    EXPECT_EQ(recordOf(project)[L"Missing"], L"1");

    // The copied folders gone from the source: nothing to compare, and the
    // record keeps what the last check found.
    std::filesystem::rename(root, root + L"-moved");
    command(main, ids::MenuCheckLastCopy);
    box = waitForMessageBox(app);
    EXPECT_EQ(box.text, L"Nothing checked on the drive: none of the copied folders is there now");
    answer(box, IDOK);
    EXPECT_EQ(recordOf(project)[L"Check"], L"problems");
    EXPECT_EQ(lineOf(main),
              L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 file missing; 2 folders of that copy no longer listed\r\n"
              L"Due now");
}

// A copy interrupted before left a.txt cut short, and newer: the default
// switch (Overwrite Older) keeps it, so that file is not the source's.
TEST_F(LandingTruth, AFileCutShortOnTheDriveAndKeptByTheDefaultSwitchIsNotThere) {
    temp.writeFile(L"root\\Alpha\\a.txt", "alpha, all of it");
    temp.writeFile(L"root\\Alpha\\b.txt", "beta");
    std::filesystem::create_directories(L"F:\\Alpha");
    std::ofstream(std::filesystem::path(L"F:\\Alpha\\a.txt"), std::ios::binary) << "alp";
    std::filesystem::last_write_time(L"F:\\Alpha\\a.txt", std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    auto app = startProject({"Alpha"});
    HWND main = app.mainWindow();
    EXPECT_EQ(runToTheEnd(main), (std::vector<std::wstring>{
                                     L"Checked on the drive: 1 of 2 files there",
                                     L"1 file kept at another size by Overwrite Older: F:\\Alpha\\a.txt"}));
    EXPECT_EQ(lineOf(main), L"Last copy just now to BACKUP-A: 1 of 2 files there, 1 kept at another size by Overwrite Older\r\nDue now");
    EXPECT_EQ(recordOf(project)[L"Check"], L"problems");
    EXPECT_EQ(recordOf(project)[L"SizeDiffers"], L"1");
}

// A test writes nothing to the drive: the record of the copy before it stays.
TEST_F(LandingTruth, ATestAfterACopyLeavesTheCopysRecord) {
    temp.writeFile(L"root\\Alpha\\a.txt", "alpha");
    auto app = startProject({"Alpha"});
    HWND main = app.mainWindow();
    runToTheEnd(main);
    const auto copied = recordOf(project);
    ASSERT_EQ(copied.count(L"Check") ? copied.at(L"Check") : L"-", L"all there");

    writeString(SettingsKey, L"OperationStr", L"Test");
    writeDword(SettingsKey, L"OperationIdx", 2);
    EXPECT_EQ(runToTheEnd(main, L"Nothing to check"),
              (std::vector<std::wstring>{L"Nothing to check on the drive after a test"}));
    EXPECT_EQ(records.waitFor(2).parameters.substr(0, 5), "Test ");
    EXPECT_EQ(recordOf(project), copied);
    EXPECT_EQ(lineOf(main), L"Last copied just now to BACKUP-A: all 1 file there");
}

// Holidays 2024\Beach and Drafts\Beach both land in F:\Beach: the newer
// sunset.txt of Drafts takes the place of the other one.
TEST_F(LandingTruth, TwoListedFoldersThatLandInOneDoNotHaveAllTheirFilesThere) {
    const auto older = temp.writeFile(L"root\\Holidays 2024\\Beach\\sunset.txt", "sunset");
    std::filesystem::last_write_time(older, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    temp.writeFile(L"root\\Holidays 2024\\Beach\\shell.txt", "shell");
    temp.writeFile(L"root\\Drafts\\Beach\\sunset.txt", "sunset, again");
    auto app = startProject({narrow(root) + "\\Holidays 2024\\Beach", narrow(root) + "\\Drafts\\Beach"});
    HWND main = app.mainWindow();
    EXPECT_EQ(runToTheEnd(main),
              (std::vector<std::wstring>{L"Checked on the drive: 2 of 3 files there",
                                         L"1 file replaced on the drive by a file of the same name from another listed "
                                         L"folder: " +
                                             root + L"\\Holidays 2024\\Beach\\sunset.txt"}));
    EXPECT_EQ(lineOf(main), L"Last copy just now to BACKUP-A: 2 of 3 files there, 1 replaced by another folder's file\r\nDue now");
    EXPECT_EQ(recordOf(project)[L"Replaced"], L"1");
}

// R:\\root\\Pictures holds a.txt and a folder "refused" that cannot be
// listed: its files were never seen, so they are not known to be there.
class RefusingShare : public LandingTruth {
protected:
    void SetUp() override {
        LandingTruth::SetUp();
        const DWORD attributes = ::GetFileAttributesW(L"R:\\root\\Pictures\\a.txt");
        if (attributes == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "no refusing share at R: (it needs /dev/fuse, fusermount3 and python3-fusepy)";
        root = L"R:\\root";
    }
};

TEST_F(RefusingShare, ASourceFolderThatCannotBeReadMakesTheCopyNotWhole) {
    auto app = startProject({"Pictures"});
    HWND main = app.mainWindow();
    EXPECT_EQ(runToTheEnd(main), (std::vector<std::wstring>{L"Checked on the drive: 1 of 1 file there",
                                                            L"1 folder could not be read"}));
    EXPECT_EQ(lineOf(main), L"Last copy just now to BACKUP-A: 1 of 1 file there, 1 folder could not be read\r\nDue now");
    EXPECT_EQ(recordOf(project)[L"Unreadable"], L"1");
}

}  // namespace
