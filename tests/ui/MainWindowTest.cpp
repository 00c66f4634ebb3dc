// The main window and the project document, driven in-process.
#include "support/MainWindowFixture.h"

using namespace uitest;
using ui::MainIds::AddSource;
using ui::MainIds::RootPath;
using ui::MainIds::SourceLabel;
using ui::MainIds::StartCopy;

namespace {

// The layout matches what a save is expected to write: CRLF line ends, no spaces around the equals
// sign and a blank line after each section. Tests compare whole files with it, so a change here
// must be matched in the expected strings of the save tests.
const std::string ExampleProject =
    "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\nsource0=Alpha\r\nsource1=Beta\r\n\r\n";

TEST_F(MainWindowTest, FirstStartIsUntitledWithCopyDisabled) {
    open();
    EXPECT_EQ(caption(), L"Kestomar");
    EXPECT_EQ(text(SourceLabel), L"Source Directories");  // until the first refresh
    EXPECT_FALSE(enabled(AddSource));
    EXPECT_FALSE(enabled(StartCopy));
    EXPECT_FALSE(session().TemporaryFileName.empty());
    // Only a fragment of the name is checked, so the test does not depend on the rest of it or on
    // its folder.
    EXPECT_NE(session().TemporaryFileName.find(L"knt"), std::wstring::npos);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(MainWindowTest, OpeningAProjectFillsTheWindowAndClearsModified) {
    TempFolder folder;
    const std::wstring path = folder.write(L"my.photos.vlpj", ExampleProject);
    open();
    // This edit sets the modified flag first. Without it the later check that the flag is clear
    // would hold even if opening a project left the flag alone.
    setText(RootPath, L"typed");
    EXPECT_TRUE(session().ProjectModified);

    window->OpenProject(path);
    // Only the last extension is cut from the caption: "my.photos.vlpj" gives "my.photos", where a
    // cut at the first dot would give "my".
    EXPECT_EQ(caption(), L"Kestomar: my.photos");
    EXPECT_EQ(text(RootPath), L"C:\\Data");
    EXPECT_EQ(listItems(), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
    EXPECT_EQ(text(SourceLabel), L"Source Folders (2)");
    EXPECT_TRUE(enabled(AddSource));
    EXPECT_TRUE(enabled(StartCopy));
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_EQ(session().ProjectFileName, path);
    // The path must also reach the registry, under a value name that the test of wrongly typed
    // values fills before it opens a window.
    EXPECT_EQ(win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, L"ProjectPath", L""), path);
}

TEST_F(MainWindowTest, OpeningReadsTheFormatLeniently) {
    TempFolder folder;
    // The cases in order: names of sections and keys match in any letter case, with spaces around
    // the equals sign dropped; sources are listed as Alpha, Zeta although Zeta comes first in the
    // file; equal sources both stay, and a missing [Root] leaves the path empty; a line without an
    // equals sign is reported and left out, and a second [Source] section adds nothing.
    struct Case {
        const char* content;
        std::wstring root;
        std::vector<std::wstring> items;
        std::vector<std::wstring> messages;
    } cases[] = {
        {"[ROOT]\r\nrootdirectory = C:\\x\r\n", L"C:\\x", {}, {}},
        {"[Root]\r\nRootDirectory=C:\\y\r\n[Source]\r\nb=Zeta\r\na=Alpha\r\n", L"C:\\y", {L"Alpha", L"Zeta"}, {}},
        {"[Source]\r\nsource0=Same\r\nsource1=Same\r\n", L"", {L"Same", L"Same"}, {}},
        {"[Source]\r\nbare line\r\nsource1=Kept\r\n[Source]\r\nsource2=Ignored\r\n", L"", {L"Kept"}, {L"Invalid Source Directory: \"bare line\""}},
    };
    open();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The watcher keeps what it has seen, so without this a message from one case would be
        // counted in the next.
        dialogs.clear();
        window->OpenProject(folder.write(L"case" + std::to_wstring(++n) + L".vlpj", c.content));
        HandlePosted();
        EXPECT_EQ(text(RootPath), c.root);
        EXPECT_EQ(listItems(), c.items);
        EXPECT_EQ(dialogs.seenTexts(), c.messages);
    }
}

// The extension is compared with its letter case, so ".VLPJ" is refused, and it is taken from the
// last part of the path: "dir.vlpj\x.txt" counts as ".txt", not as ".vlpj" from the folder.
TEST_F(MainWindowTest, OnlyTheExactExtensionOpens) {
    TempFolder folder;
    open();
    for (auto [name, shown] : {std::pair{L"x.VLPJ", L".VLPJ"}, std::pair{L"noextension", L""},
                               std::pair{L"dir.vlpj\\x.txt", L".txt"}}) {
        dialogs.clear();
        if (std::wstring(name).find(L'\\') != std::wstring::npos) folder.folder(L"dir.vlpj");
        // The content is a valid project each time, which leaves the name as the only ground for
        // refusal.
        window->OpenProject(folder.write(name, ExampleProject));
        HandlePosted();
        EXPECT_EQ(dialogs.seenTexts(),
                  (std::vector<std::wstring>{L"Invalid project file extension: \"" + std::wstring(shown) + L"\""}));
        EXPECT_EQ(caption(), L"Kestomar");
    }
    // Both names below end in ".vlpj" and so pass the extension check; what stops them is that one
    // does not exist and the other is a folder.
    dialogs.clear();
    window->OpenProject(folder.file(L"missing.vlpj"));  // silently nothing
    window->OpenProject(folder.folder(L"folder.vlpj"));
    HandlePosted();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_TRUE(session().ProjectFileName.empty());
}

TEST_F(MainWindowTest, ModifiedFollowsEditsNewAndSave) {
    TempFolder folder;
    const std::wstring path = folder.write(L"p.vlpj", ExampleProject);
    open({path});
    EXPECT_FALSE(session().ProjectModified);
    setText(RootPath, L"C:\\Other");
    EXPECT_TRUE(session().ProjectModified);

    window->SaveProject();  // titled: writes at once, no dialog
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_TRUE(dialogs.seen().empty());
    // The whole file is compared: only the root differs from ExampleProject, and the sources keep
    // their order and numbering.
    EXPECT_EQ(folder.read(L"p.vlpj"),
              "[Root]\r\nRootDirectory=C:\\Other\r\n\r\n[Source]\r\nsource0=Alpha\r\nsource1=Beta\r\n\r\n");

    // An unsaved edit is made before New, so that a save question would have a reason to appear if
    // New asked one.
    setText(RootPath, L"again");
    command(ui::MainIds::MenuNew);  // asks nothing
    HandlePosted();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_EQ(caption(), L"Kestomar");
    // The count shows that New refreshes the window: a window at its first start still says
    // "Source Directories".
    EXPECT_EQ(text(SourceLabel), L"Source Folders (0)");
    EXPECT_TRUE(session().ProjectFileName.empty());
}

TEST_F(MainWindowTest, SavingUntitledWithTheDialogCancelledChangesNothing) {
    open();
    setText(RootPath, L"C:\\Data");
    // The answer is queued before the command, because the dialog is modal and the command does
    // not come back until it has been answered.
    dialogs.thenClick(IDCANCEL);
    command(ui::MainIds::MenuSave);
    HandlePosted();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, L"Save Veltrane Project");
    // A cancelled save must leave the flag set, or the edit would no longer count as unsaved.
    EXPECT_TRUE(session().ProjectModified);
    EXPECT_TRUE(session().ProjectFileName.empty());
    EXPECT_EQ(caption(), L"Kestomar");
}

TEST_F(MainWindowTest, SaveAsWritesTheNewFileAndKeepsOtherSections) {
    TempFolder folder;
    // The target already has content of its own, so the test can tell a merge from a plain
    // overwrite.
    const std::wstring target = folder.write(
        L"target.vlpj",
        "; comment\r\n[Root]\r\nRootDirectory=old\r\nExtra=kept\r\n[Source]\r\nsource0=Gone\r\n"
        "source7=AlsoGone\r\n[Other]\r\nkey = value\r\n");
    open({folder.write(L"first.vlpj", ExampleProject)});
    // Answers are used in the order they are queued: first the file dialog, then the question
    // about replacing the file.
    dialogs.thenChoose(target);
    dialogs.thenClick(IDYES);  // replace the existing file
    command(ui::MainIds::MenuSaveAs);
    HandlePosted();
    EXPECT_EQ(caption(), L"Kestomar: target");
    EXPECT_EQ(session().ProjectFileName, target);
    // What the merge does: RootDirectory is replaced and Extra stays beside it; the comment line
    // is dropped; "key = value" loses its spaces; the old [Source] goes as a whole, source7
    // included, and the new one is written after [Other].
    EXPECT_EQ(folder.read(L"target.vlpj"),
              "[Root]\r\nRootDirectory=C:\\Data\r\nExtra=kept\r\n\r\n[Other]\r\nkey=value\r\n\r\n"
              "[Source]\r\nsource0=Alpha\r\nsource1=Beta\r\n\r\n");
    // Save As must leave the file the project came from as it was.
    EXPECT_EQ(folder.read(L"first.vlpj"), ExampleProject);
}

TEST_F(MainWindowTest, TheSaveOfferNamesTheProjectAndSavesOnYes) {
    TempFolder folder;
    const std::wstring path = folder.write(L"holiday.vlpj", ExampleProject);
    open({path});
    setText(RootPath, L"D:\\Elsewhere");
    dialogs.thenClick(IDYES);
    window->PromptSaveProject();
    HandlePosted();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, L"Confirmation");
    EXPECT_EQ(dialogs.seen()[0].text, L"Save changes to project \"holiday\"?");
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_NE(folder.read(L"holiday.vlpj").find("D:\\Elsewhere"), std::string::npos);

    window->PromptSaveProject();  // nothing unsaved: no question
    // A box might come only with a later message, so the test watches for 50 ms instead of looking
    // once.
    EXPECT_TRUE(NothingHappensWithin(50, [&] { return dialogs.seen().size() != 1; })) << "asked again";
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

TEST_F(MainWindowTest, AWronglyTypedStoredValueShowsTheErrorAndTheWindowStillOpens) {
    for (const wchar_t* name : {L"RecentProjects", L"ProjectPath"}) {
        // The length tells the two names apart in a failure message: 14 for RecentProjects, 11 for
        // ProjectPath.
        SCOPED_TRACE(std::wstring(name).size());
        // Each pass starts from empty settings, so just one value has the wrong type and exactly
        // one box is expected.
        ClearSettings();
        DWORD number = 7;
        ::RegSetKeyValueW(HKEY_CURRENT_USER, win::SettingsKey, name, REG_DWORD, &number, sizeof(number));
        dialogs.clear();
        open();
        HandlePosted();
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].caption, L"Veltrane");
        // "'" lies below the full stop, so none is appended.
        EXPECT_EQ(dialogs.seen()[0].text, L"Invalid data type for '" + std::wstring(name) + L"'");
        EXPECT_TRUE(::IsWindowVisible(window->hwnd()));
        EXPECT_EQ(caption(), L"Kestomar");
        // The window is closed here so that the next pass builds a new one, which reads the
        // settings afresh.
        window.reset();
    }
}

}  // namespace

namespace {

TEST_F(MainWindowTest, MessageBoxesStayInsideTheWorkAreaOverTheMainWindow) {
    TempFolder folder;
    open();
    HMONITOR monitor = ::MonitorFromWindow(window->hwnd(), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{sizeof(info)};
    ::GetMonitorInfoW(monitor, &info);

    // Mostly off the top-left corner: a box centered over it would start outside the work area.
    ::SetWindowPos(window->hwnd(), nullptr, info.rcWork.left - 500, info.rcWork.top - 400, 640, 480, SWP_NOZORDER);
    // The handlers below fill these variables by reference, so they must outlive both boxes.
    RECT box{};
    std::atomic<bool> boxShown{false};
    dialogs.then([&box, &boxShown](HWND dialog) {
        ::GetWindowRect(dialog, &box);
        // Set after the rectangle has been read, so whoever sees true finds the rectangle filled.
        boxShown = true;
        DialogWatcher::click(dialog, IDOK);
    });
    window->OpenProject(folder.write(L"wrong.txt", "x"));
    HandlePosted();
    dialogs.waitForAnswers();
    // An empty rectangle would pass the checks below: the box must have come.
    ASSERT_TRUE(boxShown) << "no message box for the wrong extension";
    EXPECT_GE(box.left, info.rcWork.left);
    EXPECT_GE(box.top, info.rcWork.top);

    // In the open: centered over the window.
    ::SetWindowPos(window->hwnd(), nullptr, info.rcWork.left + 100, info.rcWork.top + 80, 640, 480, SWP_NOZORDER);
    bool yesIsDefault = false;
    // Reset for the second box; otherwise the first one would satisfy the later check on its own.
    boxShown = false;
    dialogs.then([&box, &yesIsDefault, &boxShown](HWND dialog) {
        ::GetWindowRect(dialog, &box);
        boxShown = true;
        const LONG_PTR style = ::GetWindowLongPtrW(::GetDlgItem(dialog, IDYES), GWL_STYLE);
        // The button type is a number in the low bits of the style, not a single flag, so it is
        // masked out and compared as a whole.
        yesIsDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        DialogWatcher::click(dialog, IDNO);
    });
    ::SendMessageW(control(RootPath), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    window->PromptSaveProject();
    HandlePosted();
    dialogs.waitForAnswers();
    ASSERT_TRUE(boxShown) << "no save question";
    const int centerX = (box.left + box.right) / 2;
    const int centerY = (box.top + box.bottom) / 2;
    // 320 and 240 are half the window's 640 by 480, which puts the expected center 420 right of
    // and 320 below the work area's corner. The tolerance of 2 absorbs the rounding when sizes are
    // halved.
    EXPECT_NEAR(centerX, info.rcWork.left + 100 + 320, 2);
    EXPECT_NEAR(centerY, info.rcWork.top + 80 + 240, 2);
    EXPECT_TRUE(yesIsDefault);
    EXPECT_TRUE(session().ProjectModified) << "No keeps the edits unsaved";
}

}  // namespace
