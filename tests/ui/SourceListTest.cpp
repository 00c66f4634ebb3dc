// Editing the root and the source list: the root box, the folder dialog,
// Add, Remove, Clear, double clicks and Delete, driven in-process.
#include "shared/RemovalCases.h"
#include "support/SourceListFixture.h"

using namespace uitest;

namespace {

// Add depends on the root text alone, Start on the root and the list together. With a blank root
// and no entry, Add is enabled and Start is not; with "a" listed and C:\Data as root, Start is
// too; emptying the root disables both although "a" stays listed.
TEST_F(SourceListTest, TheRootTextEnablesAddAndMarksTheProjectModified) {
    open();
    EXPECT_FALSE(enabled(AddSource));
    setText(RootPath, L" ");  // blanks count as a root
    EXPECT_TRUE(enabled(AddSource));
    EXPECT_FALSE(enabled(StartCopy));
    EXPECT_TRUE(session().ProjectModified);
    // Listed before the root changes again, so that the next checks of Start follow a change of
    // the root text with an entry already there.
    fill({L"a"});
    setText(RootPath, L"C:\\Data");
    EXPECT_TRUE(enabled(StartCopy));
    setText(RootPath, L"");
    EXPECT_FALSE(enabled(AddSource));
    EXPECT_FALSE(enabled(StartCopy));
}

// A button's command is its click: the other notices it may send (focus, a
// double click) run nothing.
TEST_F(SourceListTest, OnlyAButtonsClickRunsItsCommand) {
    open();
    window->showProject({L"C:\\Data", {L"a", L"b"}, {}});
    HWND clear = control(ClearSources);
    // The notice is in the high word and the button's id in the low one, so a handler that looked
    // at the id alone would clear the list in the first round.
    for (const WORD notice : {WORD(BN_SETFOCUS), WORD(BN_KILLFOCUS), WORD(BN_DOUBLECLICKED)}) {
        ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ClearSources, notice), reinterpret_cast<LPARAM>(clear));
        EXPECT_EQ(listItems(), (Names{L"a", L"b"})) << notice;
        EXPECT_FALSE(session().ProjectModified) << notice;
    }
    ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ClearSources, BN_CLICKED), reinterpret_cast<LPARAM>(clear));
    // The same message with BN_CLICKED does clear the list, which shows that the rounds above
    // failed to do so because of their notice and not because the message was badly formed.
    EXPECT_EQ(listItems(), Names{});
    EXPECT_TRUE(session().ProjectModified);
}

TEST_F(SourceListTest, AddKeepsTheFolderNameSortedAndRefusesCaseDuplicates) {
    TempFolder root;
    TempFolder elsewhere;
    open();
    window->showProject({root.path(), {}, {}});

    // Chosen out of order and in mixed case: sorting by character code would give Alpha, Gamma,
    // beta, while the list must give Alpha, beta, Gamma. Gamma lies outside the root and is still
    // taken, by its last name.
    for (const std::wstring& chosen : {root.folder(L"beta"), root.folder(L"Alpha"), elsewhere.folder(L"Gamma")}) {
        // The answer is queued before the click, since this thread is inside the window's code
        // while the dialog is open.
        dialogs.thenChoose(chosen);
        clickButton(AddSource);
        HandlePosted();
    }
    EXPECT_EQ(listItems(), (Names{L"Alpha", L"beta", L"Gamma"}));
    EXPECT_EQ(text(SourceLabel), L"Source Folders (3)");
    EXPECT_TRUE(enabled(StartCopy));
    EXPECT_TRUE(session().ProjectModified);
    for (const auto& seen : dialogs.seen()) EXPECT_EQ(seen.caption, L"Select Source directory");

    dialogs.clear();
    // The adds above have set the flag; it is reset so that the check below tells whether the
    // refused add touches it.
    session().ProjectModified = false;
    // Another parent folder and another case than the listed Alpha: the bare names are compared,
    // ignoring case. Two answers are queued, one for the folder dialog and one for the message box
    // that follows it.
    dialogs.thenChoose(elsewhere.folder(L"ALPHA"));
    dialogs.thenClick(IDOK);
    clickButton(AddSource);
    HandlePosted();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].caption, L"Information");
    EXPECT_EQ(dialogs.seen()[1].text, L"Item already exists");
    EXPECT_EQ(listItems(), (Names{L"Alpha", L"beta", L"Gamma"}));
    EXPECT_FALSE(session().ProjectModified);

    dialogs.clear();  // cancelled: nothing changes
    clickButton(AddSource);
    HandlePosted();
    // One dialog and no message box after it: cancelling is not reported to the user.
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(listItems().size(), 3u);
    EXPECT_FALSE(session().ProjectModified);
}

TEST_F(SourceListTest, AddOpensInTheRootFolder) {
    TempFolder parent;
    const std::wstring root = parent.folder(L"TheRoot");
    open();
    setText(RootPath, root);
    parent.folder(L"TheRoot\\Inside");
    // A relative name is taken in the folder the dialog shows; should it open
    // elsewhere, the name is refused and the dialog is cancelled.
    dialogs.then([](HWND dialog) {
        HWND edit = nullptr;
        // The edit box may not be there yet when the dialog is first seen, so it is polled for;
        // the assignment inside the condition keeps the handle once found.
        testshared::WaitUntil([&] { return (edit = DialogWatcher::firstVisibleEdit(dialog)) != nullptr; },
                              std::chrono::milliseconds(2000));
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Inside"));
        DialogWatcher::click(dialog, IDOK);
        testshared::WaitUntil([&] { return !::IsWindow(dialog); }, std::chrono::milliseconds(2000));
        if (!::IsWindow(dialog)) return;
        // GW_ENABLEDPOPUP returns the dialog itself when it has no enabled popup, hence the
        // comparison. A refusal box has to go first, as the dialog is disabled beneath it;
        // cancelling then lets the click on Add return, and the test fails on the list instead of
        // hanging.
        if (HWND nested = ::GetWindow(dialog, GW_ENABLEDPOPUP); nested && nested != dialog)
            ::SendMessageW(nested, WM_CLOSE, 0, 0);
        DialogWatcher::click(dialog, IDCANCEL);
    });
    clickButton(AddSource);
    HandlePosted();
    EXPECT_EQ(listItems(), (Names{L"Inside"}));
}

TEST_F(SourceListTest, BrowsingForTheRootSetsItAndLeavesTheList) {
    TempFolder folder;
    open();
    // No such folder exists under the new root: choosing a root neither checks nor drops the
    // entries already listed.
    fill({L"kept"});
    dialogs.thenChoose(folder.folder(L"New Root"));
    clickButton(RootBrowse);
    HandlePosted();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, L"Select Root directory");
    EXPECT_EQ(text(RootPath), folder.file(L"New Root"));
    EXPECT_TRUE(enabled(AddSource));
    EXPECT_TRUE(session().ProjectModified);
    EXPECT_EQ(listItems(), (Names{L"kept"}));

    session().ProjectModified = false;
    clickButton(RootBrowse);  // cancelled
    HandlePosted();
    EXPECT_EQ(text(RootPath), folder.file(L"New Root"));
    EXPECT_FALSE(session().ProjectModified);
}

TEST_F(SourceListTest, RemoveSelectsTheEntryNowAtThatPlace) {
    struct Case {
        int selected;  // -1: none
        Names left;
        // The removed entry's own position, or the last one when that is now past the end:
        // removing 2 of a, b, c leaves positions 0 and 1, so 1 is selected.
        int selectedAfter;
        bool removeEnabledAfter;
    } cases[] = {
        {0, {L"b", L"c"}, 0, true},
        {1, {L"a", L"c"}, 1, true},
        {2, {L"a", L"b"}, 1, true},  // the new last entry
        {-1, {L"a", L"b", L"c"}, -1, false},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        clickButton(ClearSources);
        fill({L"c", L"a", L"b"});
        // Clear leaves Remove's state as it was, and leaving the list brings it in line with the
        // selection. Without this step the case with no selection could start with Remove still
        // enabled from the case before.
        leaveList();
        if (c.selected >= 0) clickItem(c.selected);
        EXPECT_EQ(enabled(RemoveSource), c.selected >= 0);
        session().ProjectModified = false;
        // In the last case the button is disabled, yet the command runs: it removes nothing and
        // still marks the project modified, as checked below.
        clickButton(RemoveSource);
        EXPECT_EQ(listItems(), c.left);
        EXPECT_EQ(selection(), c.selectedAfter);
        EXPECT_EQ(enabled(RemoveSource), c.removeEnabledAfter);
        EXPECT_EQ(text(SourceLabel), L"Source Folders (" + std::to_wstring(c.left.size()) + L")");
        EXPECT_TRUE(session().ProjectModified);
        leaveList();
        EXPECT_EQ(enabled(RemoveSource), c.selectedAfter >= 0);
    }
}

TEST_F(SourceListTest, DoubleClickRemovesTheEntry) {
    open();
    setText(RootPath, L"C:\\Data");
    fill({L"only", L"other"});
    clickItem(0, true);
    EXPECT_EQ(listItems(), (Names{L"other"}));
    EXPECT_EQ(selection(), 0);
    EXPECT_TRUE(session().ProjectModified);
}

// With no entry left to select, Remove's state is not updated, so an empty list beside an enabled
// Remove is expected here, and the last click relies on it.
TEST_F(SourceListTest, RemovingTheOnlyEntryOrAfterClearKeepsRemoveEnabled) {
    open();
    fill({L"x"});
    clickItem(0);
    clickButton(RemoveSource);
    EXPECT_TRUE(listItems().empty());
    EXPECT_TRUE(enabled(RemoveSource));  // nothing to select: the state stays

    fill({L"y", L"z"});
    clickItem(1);
    // The Remove above has set the flag; it is reset so that the check after Clear shows Clear's
    // own effect.
    session().ProjectModified = false;
    clickButton(ClearSources);  // asks nothing
    HandlePosted();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_TRUE(listItems().empty());
    EXPECT_EQ(text(SourceLabel), L"Source Folders (0)");
    EXPECT_TRUE(session().ProjectModified);
    EXPECT_TRUE(enabled(RemoveSource));

    session().ProjectModified = false;
    clickButton(RemoveSource);  // removes nothing, still an edit
    EXPECT_TRUE(session().ProjectModified);
}

// Delete in the list is the keyboard's Remove: the same entries go, the same
// entry is selected next, the project is marked modified.
TEST_F(SourceListTest, DeleteInTheListDoesWhatRemoveDoes) {
    open();
    for (const testshared::RemovalCase& c : testshared::RemovalCases) {
        // Both ways start from the same three entries and meet the same checks, so a difference
        // between key and button fails under its own trace.
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::to_string(c.selected) + (byKey ? " Delete" : " Remove"));
            clickButton(ClearSources);
            fill({L"c", L"a", L"b"});
            clickItem(c.selected);
            ::SetFocus(control(SourceList));
            session().ProjectModified = false;
            if (byKey) {
                ::PostMessageW(control(SourceList), WM_KEYDOWN, VK_DELETE, 1);
                // The key is posted, not sent, so it takes effect when the message loop runs; the
                // list must not be read before that.
                HandlePosted();
            } else {
                clickButton(RemoveSource);
            }
            EXPECT_EQ(listItems(), c.left);
            EXPECT_EQ(selection(), c.selectedAfter);
            // Two of three are left, so each shared case must select an existing entry; one
            // without a selection would fail here.
            EXPECT_EQ(text(SourceLabel), L"Source Folders (2)");
            EXPECT_TRUE(session().ProjectModified);
        }
    }
    // Nothing selected: Remove cannot be pressed, and Delete does nothing either.
    clickButton(ClearSources);
    fill({L"a", L"b"});
    leaveList();
    ::SetFocus(control(SourceList));
    // An assertion, because what follows means nothing if an entry is still selected.
    ASSERT_FALSE(enabled(RemoveSource));
    session().ProjectModified = false;
    ::PostMessageW(control(SourceList), WM_KEYDOWN, VK_DELETE, 1);
    HandlePosted();
    EXPECT_EQ(listItems(), (Names{L"a", L"b"}));
    // Unlike the Remove command run without a selection, Delete leaves the project unmodified.
    EXPECT_FALSE(session().ProjectModified);
    // Elsewhere, Delete is the root box's own.
    setText(RootPath, L"C:\\Data");
    // An entry is selected first, so that a Delete wrongly passed on to the list would remove "a"
    // and be noticed.
    clickItem(0);
    ::SetFocus(control(RootPath));
    ::PostMessageW(control(RootPath), WM_KEYDOWN, VK_DELETE, 1);
    HandlePosted();
    EXPECT_EQ(listItems(), (Names{L"a", L"b"}));
}

}  // namespace
