// Saving from the main window: the file lists the entries as the list shows
// them; and when the disk or another program gets in the way, the old file
// stays byte for byte, no temporary file is left, and the project stays
// unsaved so that the way out still offers to save it.
#include <cstdio>

#include "app/AppSingleInstance.h"
#include "shared/FileHolder.h"
#include "shared/FolderFiles.h"
#include "support/MainWindowFixture.h"
#include "support/SmallDrive.h"
#include "win/Controls.h"
#include "win/ErrorBox.h"
#include "win/FileSystem.h"
#include "win/ScopeExit.h"

using namespace uitest;

namespace {

// "Folder 0000", ...: names that sort in the order they are numbered.
std::wstring folderName(int i) {
    wchar_t name[32];
    std::swprintf(name, 32, L"Folder %04d", i);
    return name;
}

// The file a save of these ASCII entries under the root C:\Data gives.
std::string projectBytes(const std::vector<std::wstring>& entries) {
    std::string bytes = "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        bytes += "source" + std::to_string(i) + "=" + std::string(entries[i].begin(), entries[i].end()) + "\r\n";
    return bytes + "\r\n";
}

std::string projectBytes(int entries) {
    std::vector<std::wstring> names;
    for (int i = 0; i < entries; ++i) names.push_back(folderName(i));
    return projectBytes(names);
}

// A project file of ten entries alone on a 64 KiB drive of its own; nothing
// is written where the drive could not be had.
struct ProjectOnSmallDrive {
    ProjectOnSmallDrive() {
        if (drive.ready()) std::ofstream(std::filesystem::path(path), std::ios::binary) << oldBytes;
    }
    std::wstring driveFolder() const { return folder.file(L"stick"); }

    TempFolder folder;
    SmallDrive drive{folder.folder(L"stick"), 64};
    const std::string oldBytes = projectBytes(10);
    const std::wstring path = drive.file(L"p.vlpj");
};

class ProjectSaveTest : public MainWindowTest {
protected:
    // Opens the project and adds more entries the way a drop does, which
    // leaves the project unmodified: only the failed save can mark it.
    void openAndDrop(const std::wstring& path, int entriesOnDisk, int entriesAfterDrop) {
        open({path});
        ASSERT_EQ(listItems().size(), static_cast<std::size_t>(entriesOnDisk));
        HWND list = control(ui::MainIds::SourceList);
        // Without repainting after each entry (Wine takes tens of milliseconds per entry otherwise).
        ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        for (int i = entriesOnDisk; i < entriesAfterDrop; ++i) {
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folderName(i).c_str()));
        }
        ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        ASSERT_FALSE(session().ProjectModified);
    }

    // The save failed as a whole: one error box, nothing on disk changed, and
    // leaving asks to save.
    void expectFailedSaveLostNothing(const std::wstring& folder, const std::vector<std::wstring>& files,
                                     const std::string& oldBytes, const std::wstring& path) {
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].caption, L"Veltrane");
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == oldBytes)
            << "the old project file must stay byte for byte";
        EXPECT_EQ(testshared::FilesIn(folder), files) << "no temporary file may be left behind";
        EXPECT_TRUE(session().ProjectModified);

        dialogs.clear();
        dialogs.thenClick(IDNO);
        clickButton(ui::MainIds::Close);
        HandlePosted();
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].caption, L"Confirmation");
        EXPECT_EQ(dialogs.seen()[0].text, L"Save changes to project \"p\"?");
    }
};

TEST_F(ProjectSaveTest, ASaveOntoAFullDriveKeepsTheOldFileAndTheProjectUnsaved) {
    ProjectOnSmallDrive project;
    if (!project.drive.ready()) GTEST_SKIP() << "No small drive for the full-drive save: " << project.drive.whyNotReady();
    // 500 entries take about 11 KB: more than is left, though each of the
    // first few hundred would have fitted on its own.
    project.drive.leaveFree(8 * 1024);
    const std::vector<std::wstring> files = testshared::FilesIn(project.driveFolder());
    openAndDrop(project.path, 10, 500);

    command(ui::MainIds::MenuSave);
    HandlePosted();
    expectFailedSaveLostNothing(project.driveFolder(), files, project.oldBytes, project.path);
}

TEST_F(ProjectSaveTest, ASaveWhileAnotherProgramKeepsTheFileOpenKeepsTheOldFileAndTheProjectUnsaved) {
    TempFolder folder;
    const std::string oldBytes = projectBytes(10);
    const std::wstring path = folder.write(L"p.vlpj", oldBytes);
    openAndDrop(path, 10, 1000);
    const std::vector<std::wstring> files = testshared::FilesIn(folder.path());

    testshared::FileHolder holder(path, 10000);
    ASSERT_TRUE(holder.held());
    command(ui::MainIds::MenuSave);
    HandlePosted();
    expectFailedSaveLostNothing(folder.path(), files, oldBytes, path);
}

// A read-only project file cannot become writable by waiting: the error box
// comes at once, not after the wait for a file held by another program.
TEST_F(ProjectSaveTest, ASaveOntoAReadOnlyFileFailsAtOnceAndKeepsTheProjectUnsaved) {
    TempFolder folder;
    const std::string oldBytes = projectBytes(10);
    const std::wstring path = folder.write(L"p.vlpj", oldBytes);
    openAndDrop(path, 10, 1000);
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    auto writable = win::ScopeExit([&] { ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); });
    const std::vector<std::wstring> files = testshared::FilesIn(folder.path());

    // The box is answered as it comes, so the time is the save's own.
    const ULONGLONG start = ::GetTickCount64();
    command(ui::MainIds::MenuSave);
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    EXPECT_LT(elapsed, win::ReplaceRetryMilliseconds / 4);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].text ==
                win::ErrorBoxText(win::SystemError(L"Cannot create file \"" + path + L"\"", ERROR_ACCESS_DENIED)))
        << "the system's own reason";
    expectFailedSaveLostNothing(folder.path(), files, oldBytes, path);
}

// A save that failed leaves the edits in the window only. The same file
// opened again, here handed over by a second start as a double-click in
// Explorer does, shows what the file holds: not the edits that never reached
// it, shown as if saved, with nothing asked on the way out.
TEST_F(ProjectSaveTest, TheFileOpenedAgainAfterAFailedSaveShowsWhatItHolds) {
    TempFolder folder;
    const std::wstring path = folder.write(L"p.vlpj", projectBytes(10));
    openAndDrop(path, 10, 20);
    ::SetWindowTextW(control(ui::MainIds::RootPath), L"D:\\Elsewhere");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    auto writable = win::ScopeExit([&] { ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); });
    command(ui::MainIds::MenuSave);
    ASSERT_EQ(dialogs.seen().size(), 1u) << "the failed save's error box";
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    dialogs.clear();

    EXPECT_TRUE(app::SendCommandLine(window->hwnd(), {path}));
    HandlePosted();
    EXPECT_EQ(win::WindowText(control(ui::MainIds::RootPath)), L"C:\\Data");
    EXPECT_EQ(listItems().size(), 10u);
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_TRUE(folder.read(L"p.vlpj") == projectBytes(10));
    EXPECT_TRUE(dialogs.seen().empty());
}

// Another program changed the file after it was opened here: a save asks
// before it writes over that. Yes saves the window's root and list into the
// file as it is now, the other program's other sections kept; No writes
// nothing and leaves the project unsaved, also on the way out.
TEST_F(ProjectSaveTest, ASaveAsksBeforeWritingOverAChangeMadeOnDisk) {
    const std::string outside = "[Root]\r\nRootDirectory=C:\\Outside\r\n[Notes]\r\nby=another program\r\n";
    const std::wstring question =
        L"Project \"p\" was changed on disk by another program since it was opened or last saved here.\n\nSave "
        L"over those changes?";
    struct Case {
        const char* name;
        bool wayOut;
        int answer;
        std::string saved;
    };
    const Case cases[] = {
        {"Save, Yes", false, IDYES,
         "[Root]\r\nRootDirectory=D:\\Mine\r\n\r\n[Notes]\r\nby=another program\r\n\r\n[Source]\r\nsource0=Folder "
         "0000\r\n\r\n"},
        {"Save, No", false, IDNO, outside},
        {"way out, No", true, IDNO, outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::wstring path = folder.write(L"p.vlpj", projectBytes(1));
        open({path});
        setText(ui::MainIds::RootPath, L"D:\\Mine");
        folder.write(L"p.vlpj", outside);
        QuitSeen = false;
        if (c.wayOut) {
            dialogs.thenClick(IDYES);
            dialogs.thenClick(c.answer);
            clickButton(ui::MainIds::Close);
        } else {
            dialogs.thenClick(c.answer);
            command(ui::MainIds::MenuSave);
        }
        ASSERT_TRUE(dialogs.waitForAnswers());
        HandlePosted();
        ASSERT_FALSE(dialogs.seenTexts().empty());
        EXPECT_EQ(dialogs.seenTexts().back(), question);
        EXPECT_TRUE(folder.read(L"p.vlpj") == c.saved) << folder.read(L"p.vlpj");
        EXPECT_EQ(QuitSeen, c.wayOut);
        EXPECT_EQ(session().ProjectModified, c.answer == IDNO);
        if (c.answer == IDYES) {
            // Its own save is no one else's change: the next one asks nothing.
            command(ui::MainIds::MenuSave);
            EXPECT_EQ(dialogs.seen().size(), 1u);
        }
        window.reset();
        dialogs.clear();
    }
}

// A folder where no file can be created fails the save at its first step,
// with the system's reason and without waiting.
TEST_F(ProjectSaveTest, ASaveIntoAFolderWhereNoFileCanBeCreatedFailsAtOnce) {
    ProjectOnSmallDrive project;
    if (!project.drive.ready())
        GTEST_SKIP() << "No small drive for the write-protected save: " << project.drive.whyNotReady();
    openAndDrop(project.path, 10, 20);
    ASSERT_TRUE(project.drive.makeReadOnly());
    const std::vector<std::wstring> files = testshared::FilesIn(project.driveFolder());

    const ULONGLONG start = ::GetTickCount64();
    command(ui::MainIds::MenuSave);
    EXPECT_LT(::GetTickCount64() - start, win::ReplaceRetryMilliseconds / 4);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text.rfind(L"Cannot create file \"" + project.path + L"\" failed: ", 0), 0u);
    expectFailedSaveLostNothing(project.driveFolder(), files, project.oldBytes, project.path);
}

TEST_F(ProjectSaveTest, ASaveWaitsOutAProgramThatHoldsTheFileBriefly) {
    for (const testshared::BriefHold& c : testshared::BriefHolds) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::wstring path = folder.write(L"p.vlpj", projectBytes(10));
        openAndDrop(path, 10, 1000);
        testshared::FileHolder holder(path, c.milliseconds, c.flicker);
        ASSERT_TRUE(holder.held());

        command(ui::MainIds::MenuSave);
        HandlePosted();
        EXPECT_TRUE(dialogs.seen().empty());
        EXPECT_TRUE(folder.read(L"p.vlpj") == projectBytes(1000)) << "the whole project, saved once";
        EXPECT_EQ(testshared::FilesIn(folder.path()), std::vector<std::wstring>{L"p.vlpj"});
        EXPECT_FALSE(session().ProjectModified);
        window.reset();
        dialogs.clear();
    }
}

// The window keeps its own copy of the list's entries to save them; the file
// must list them as the list shows them, whatever changed the list and in
// whichever order its entries arrived.
TEST_F(ProjectSaveTest, TheSavedFileListsTheEntriesAsTheListShowsThem) {
    TempFolder folder;
    const std::wstring path = folder.write(L"p.vlpj", projectBytes(10));
    open({path});
    HWND list = control(ui::MainIds::SourceList);
    const auto send = [&](UINT message, WPARAM wParam, const std::wstring& text) {
        return ::SendMessageW(list, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    };
    const auto savedAsShown = [&] {
        command(ui::MainIds::MenuSave);
        HandlePosted();
        const std::vector<std::wstring> shown = listItems();
        EXPECT_TRUE(folder.read(L"p.vlpj") == projectBytes(shown)) << "after " << shown.size() << " entries";
    };

    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Many in scattered order, each sorted in between earlier ones.
    for (int i = 0; i < 300; ++i) send(LB_ADDSTRING, 0, folderName(i * 7 % 300 + 10));
    // One put at a place of the caller's choosing, out of sorted order, and a
    // few more sorted in after it.
    ASSERT_EQ(send(LB_INSERTSTRING, 3, L"Placed by hand"), 3);
    for (int i = 0; i < 3; ++i) send(LB_ADDSTRING, 0, folderName(400 - i * 150));
    ::SendMessageW(list, LB_DELETESTRING, 5, 0);
    ::SendMessageW(list, LB_SETCURSEL, 42, 0);
    clickButton(ui::MainIds::RemoveSource);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ASSERT_EQ(listItems().size(), 10u + 300 + 1 + 3 - 2);
    savedAsShown();

    // Entries the list finds itself, by a pattern, are read back from it.
    ASSERT_GE(send(LB_DIR, DDL_READWRITE, folder.file(L"*.vlpj")), 0);
    ASSERT_EQ(listItems().size(), 10u + 300 + 1 + 3 - 2 + 1);
    savedAsShown();
    send(LB_ADDSTRING, 0, L"After the lookup");
    savedAsShown();
    EXPECT_TRUE(dialogs.seen().empty());
}

}  // namespace
