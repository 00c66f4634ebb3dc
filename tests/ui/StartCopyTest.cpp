// "Start Copy" in-process: both windows in turn, the stand-in copy tool at
// the end.
#include <filesystem>
#include <fstream>

#include "support/CopyJobSettings.h"
#include "support/MainWindowFixture.h"
#include "support/WindowScript.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"

using namespace uitest;
namespace Start = ui::StartIds;

namespace {

// The macro's value gets the Z: drive, which Wine normally maps to the Unix root, and backslashes
// for its slashes: /b/tool.exe becomes Z:\b\tool.exe.
std::wstring copyToolPath() {
    std::wstring path = L"Z:" + std::filesystem::path(KESTOMAR_COPYTOOL_PATH).wstring();
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// A file that can't be opened reads as an empty string, so a caller can poll for one that has yet
// to appear. Binary mode keeps each \r\n as written.
std::string readBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartCopyTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base class clears the settings key here, so the values stored below must come after
        // it.
        MainWindowTest::SetUp();
        records = folder.folder(L"records");
        ::SetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", records.c_str());
        root = folder.folder(L"root");
        folder.folder(L"root\\Alpha");
        folder.write(L"root\\Alpha\\a.txt", "alpha");
        folder.folder(L"root\\Gamma");
        const std::string ansiRoot = win::AnsiCodePage().toAnsi(root);
        // Beta is named as a source but gets no folder under root, and the sources stand out of
        // alphabetical order; the list expected later holds just Alpha, then Gamma.
        project = folder.write(L"job.vlpj", "[Root]\r\nRootDirectory=" + ansiRoot +
                                                "\r\n[Source]\r\nsource0=Gamma\r\nsource1=Beta\r\nsource2=Alpha\r\n");
        // Must be stored before open(), which plants a path that starts nothing when it finds no
        // ExecutablePath.
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, copyToolPath());
        // These choices show up in the command line the first test expects: drive E as "E:\", the
        // indexes 0 and 1 as Copy and /OverwriteAll, true as /Close.
        storeChoices(L"E", 0, 1, true);
    }
    void TearDown() override {
        ::SetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", nullptr);
        // With an error code, remove_all doesn't throw, whatever state a test left on E:, which
        // lies outside the temporary folder.
        std::error_code ignored;
        std::filesystem::remove_all(L"E:\\Alpha", ignored);
        std::filesystem::remove_all(L"E:\\Gamma", ignored);
        MainWindowTest::TearDown();
    }

    TempFolder folder;
    std::wstring records, root, project;
    WindowScript script;
};

TEST_F(StartCopyTest, OfferToSaveThenOptionsThenTheRunWhichStartsTheTool) {
    open();
    window->OpenProject(project);
    setText(ui::MainIds::RootPath, root);  // an edit: the save offer comes first (answered No)
    // The script steps write these through references, so they are read only once waitDone(2) has
    // held.
    bool openDuringOptions = false, openDuringRun = false;
    std::vector<std::wstring> lines;
    script.then(ui::StartWindowClassName, [&](HWND dialog) {
        openDuringOptions = session().CopyDialogOpen;
        press(dialog, Start::Copy);
    });
    script.then(ui::ProcessingWindowClassName, [&](HWND run) {
        HWND close = ::GetDlgItem(run, ui::ProcessingIds::Close);
        testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(2000));
        openDuringRun = session().CopyDialogOpen;
        lines = memoLines(run);
        ::PostMessageW(close, BM_CLICK, 0, 0);
    });
    clickButton(ui::MainIds::StartCopy);  // returns when both windows have closed

    ASSERT_TRUE(script.waitDone(2));  // the last step may still be running
    EXPECT_EQ(script.done(), 2);
    EXPECT_TRUE(openDuringOptions);
    EXPECT_TRUE(openDuringRun);
    EXPECT_FALSE(session().CopyDialogOpen);
    // The watcher sees message boxes and the settings window; the two copy windows are the
    // script's and add nothing here.
    EXPECT_EQ(dialogs.seenTexts().size(), 1u);  // the save offer
    const std::wstring parameters =
        L"Copy *\"" + session().TemporaryFileName + L"\" \"E:\\\" /OverwriteAll /Close";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), L"TeraCopy command line parameters: " + parameters);
    // The list box shows the names sorted; the run gets them in that order.
    EXPECT_EQ(readBytes(session().TemporaryFileName),
              asciiBytes(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n"));

    const std::wstring result = records + L"\\0001-result.txt";
    // The tool is a process of its own that may outlast both windows. Its records and copies are
    // read after "done" shows up in the result; if it never does, the checks below fail.
    testshared::WaitUntil([&] { return readBytes(result).find("done") != std::string::npos; },
                          std::chrono::milliseconds(6000));
    EXPECT_EQ(readBytes(records + L"\\0001-command.txt"), core::EncodeUtf8(parameters));
    EXPECT_EQ(readBytes(records + L"\\0001-list.bin"), readBytes(session().TemporaryFileName));
    EXPECT_EQ(readBytes(L"E:\\Alpha\\a.txt"), "alpha") << readBytes(result);
    // Gamma is empty, so the folder itself is the only trace its copy leaves.
    EXPECT_TRUE(win::DirectoryExists(L"E:\\Gamma"));
}

TEST_F(StartCopyTest, CancelInTheOptionsOpensNoRunAndStoresNothing) {
    open();
    window->OpenProject(project);
    // Taken after open() and OpenProject(), so anything those store is in both snapshots.
    const auto before = storedChoices();
    script.then(ui::StartWindowClassName, [&](HWND dialog) {
        // SetUp stored this choice as true, so the click makes the dialog differ from the
        // settings. If Cancel stored it, the last of the six values would change.
        press(dialog, Start::CloseTeraCopy);
        WaitUntilHandled(dialog);  // the click has landed before the cancel comes
        press(dialog, Start::Cancel);
    });
    // Returns when the options have closed; a run window would have been
    // shown, and never closed, within it.
    clickButton(ui::MainIds::StartCopy);
    ASSERT_TRUE(script.waitDone(1));
    EXPECT_EQ(script.done(), 1);
    EXPECT_FALSE(session().CopyDialogOpen);
    EXPECT_EQ(WindowScript::find(ui::ProcessingWindowClassName), nullptr);
    EXPECT_EQ(storedChoices(), before);
    EXPECT_EQ(readBytes(session().TemporaryFileName), "");
    EXPECT_FALSE(win::FileExists(records + L"\\0001-command.txt"));
}

}  // namespace
