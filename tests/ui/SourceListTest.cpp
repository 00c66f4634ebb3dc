// Editing the root and the source list: the folder dialog, Remove and Clear,
// folder drops from the shell and the list's columns, driven in-process.
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include "shared/DropBlock.h"
#include "shared/RemovalCases.h"
#include "support/MainWindowFixture.h"

using namespace uitest;
using ui::MainIds::AddSource;
using ui::MainIds::ClearSources;
using ui::MainIds::RemoveSource;
using ui::MainIds::RootBrowse;
using ui::MainIds::RootPath;
using ui::MainIds::SourceLabel;
using ui::MainIds::SourceList;
using ui::MainIds::StartCopy;

namespace {

using Names = std::vector<std::wstring>;

class SourceListTest : public MainWindowTest {
protected:
    void fill(const Names& names) {
        for (const auto& name : names)
            ::SendMessageW(control(SourceList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    int selection() const { return static_cast<int>(::SendMessageW(control(SourceList), LB_GETCURSEL, 0, 0)); }

    // A click on an entry, as the mouse gives it: the list selects the entry
    // and tells the window.
    void clickItem(int index, bool doubleClick = false) {
        HWND list = control(SourceList);
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM(item.left + 3, item.top + 3);
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(list, WM_LBUTTONUP, 0, at);
        if (doubleClick) {
            ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            ::SendMessageW(list, WM_LBUTTONUP, 0, at);
        }
        HandlePosted();
    }

    // Entering and leaving the list re-evaluates Remove from the selection.
    void leaveList() {
        ::SetFocus(control(SourceList));
        ::SetFocus(control(RootPath));
    }

    // What the shell sends: a DROPFILES block with the wide paths, which the
    // window must release.
    void drop(const Names& paths) {
        HDROP block = testshared::MakeDropBlock(paths);
        ::SendMessageW(window->hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
        HandlePosted();
    }

    // Makes the list exactly this wide (96-DPI pixels) by sizing the window.
    void setListWidth(int designWidth) {
        RECT list{}, frame{};
        ::GetWindowRect(control(SourceList), &list);
        ::GetWindowRect(window->hwnd(), &frame);
        const int wanted = win::Scale(designWidth, win::DpiOf(window->hwnd()));
        ::SetWindowPos(window->hwnd(), nullptr, 0, 0, frame.right - frame.left + wanted - (list.right - list.left),
                       frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
        HandlePosted();
        RECT now{};
        ::GetWindowRect(control(SourceList), &now);
        ASSERT_EQ(now.right - now.left, wanted);
    }
    int columns() const {
        HWND list = control(SourceList);
        RECT item{}, inner{};
        ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        ::GetClientRect(list, &inner);
        return inner.right / (item.right - item.left);
    }
};

TEST_F(SourceListTest, TheRootTextEnablesAddAndMarksTheProjectModified) {
    open();
    EXPECT_FALSE(enabled(AddSource));
    setText(RootPath, L" ");  // blanks count as a root
    EXPECT_TRUE(enabled(AddSource));
    EXPECT_FALSE(enabled(StartCopy));
    EXPECT_TRUE(session().ProjectModified);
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
    for (const WORD notice : {WORD(BN_SETFOCUS), WORD(BN_KILLFOCUS), WORD(BN_DOUBLECLICKED)}) {
        ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ClearSources, notice), reinterpret_cast<LPARAM>(clear));
        EXPECT_EQ(listItems(), (Names{L"a", L"b"})) << notice;
        EXPECT_FALSE(session().ProjectModified) << notice;
    }
    ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ClearSources, BN_CLICKED), reinterpret_cast<LPARAM>(clear));
    EXPECT_EQ(listItems(), Names{});
    EXPECT_TRUE(session().ProjectModified);
}

TEST_F(SourceListTest, AddKeepsTheFolderNameSortedAndRefusesCaseDuplicates) {
    TempFolder root;
    TempFolder elsewhere;
    open();
    window->showProject({root.path(), {}, {}});

    for (const std::wstring& chosen : {root.folder(L"beta"), root.folder(L"Alpha"), elsewhere.folder(L"Gamma")}) {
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
    session().ProjectModified = false;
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
        testshared::WaitUntil([&] { return (edit = DialogWatcher::firstVisibleEdit(dialog)) != nullptr; },
                              std::chrono::milliseconds(2000));
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Inside"));
        DialogWatcher::click(dialog, IDOK);
        testshared::WaitUntil([&] { return !::IsWindow(dialog); }, std::chrono::milliseconds(2000));
        if (!::IsWindow(dialog)) return;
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
        leaveList();
        if (c.selected >= 0) clickItem(c.selected);
        EXPECT_EQ(enabled(RemoveSource), c.selected >= 0);
        session().ProjectModified = false;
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

TEST_F(SourceListTest, RemovingTheOnlyEntryOrAfterClearKeepsRemoveEnabled) {
    open();
    fill({L"x"});
    clickItem(0);
    clickButton(RemoveSource);
    EXPECT_TRUE(listItems().empty());
    EXPECT_TRUE(enabled(RemoveSource));  // nothing to select: the state stays

    fill({L"y", L"z"});
    clickItem(1);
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

TEST_F(SourceListTest, ADropStopsAtTheFirstFolderOutsideTheRoot) {
    TempFolder root;
    TempFolder other;
    open();
    window->showProject({root.path(), {L"Listed"}, {}});

    // During the refusal the window still shows the hourglass.
    HCURSOR cursorDuringBox = nullptr;
    dialogs.then([&](HWND box) {
        ::SendMessageW(window->hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window->hwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CURSORINFO info{sizeof(info)};
        if (::GetCursorInfo(&info)) cursorDuringBox = info.hCursor;
        DialogWatcher::click(box, IDOK);
    });
    drop({root.folder(L"First"), root.write(L"file.txt", "x"), root.folder(L"LISTED"), other.folder(L"Second"),
          root.folder(L"Third")});
    EXPECT_EQ(dialogs.seenTexts(), (Names{L"Dropped folder(s) do not match Root Directory"}));
    EXPECT_EQ(listItems(), (Names{L"First", L"Listed"}));
    EXPECT_EQ(text(SourceLabel), L"Source Folders (2)");
    EXPECT_TRUE(enabled(StartCopy));
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_EQ(cursorDuringBox, ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));

    dialogs.clear();
    window->PromptSaveProject();  // the drop alone leaves nothing to save
    HandlePosted();
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SourceListTest, DroppedFoldersMustLieExactlyInTheRoot) {
    TempFolder folder;
    const std::wstring root = folder.folder(L"Data");
    const std::wstring lowerRoot = folder.path() + L"\\data";
    const std::wstring item = folder.folder(L"Data\\x");
    struct Case {
        std::wstring root;
        Names dropped;
        Names messages;
        Names items;
    } cases[] = {
        {lowerRoot, {item}, {L"Dropped folder(s) do not match Root Directory"}, {}},
        {root + L"\\", {item}, {}, {L"x"}},
        {root, {item}, {}, {L"x"}},
        {root, {folder.write(L"Data\\a.txt", "a"), folder.write(L"Data\\b.txt", "b")}, {}, {}},
        {root, {folder.folder(L"Data\\y"), folder.file(L"Data\\missing"), folder.folder(L"Data\\z")}, {L"Invalid file attributes"}, {L"y"}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.root));
        clickButton(ClearSources);
        setText(RootPath, c.root);
        dialogs.clear();
        drop(c.dropped);
        EXPECT_EQ(dialogs.seenTexts(), c.messages);
        EXPECT_EQ(listItems(), c.items);
    }
}

TEST_F(SourceListTest, ADropWithoutARootIsRefused) {
    TempFolder folder;
    open();
    drop({folder.folder(L"x")});
    EXPECT_EQ(dialogs.seenTexts(), (Names{L"Please select a Root Directory before drqgging folder onto the application"}));
    EXPECT_TRUE(listItems().empty());
    EXPECT_EQ(text(SourceLabel), L"Source Directories");  // no refresh happened
}

TEST_F(SourceListTest, ColumnsFollowTheListWidth) {
    open();
    fill({L"a", L"b", L"c", L"d"});
    for (auto [width, expected] : {std::pair{760, 3}, std::pair{749, 2}, std::pair{800, 3}, std::pair{600, 2}}) {
        SCOPED_TRACE(width);
        setListWidth(width);
        EXPECT_EQ(columns(), expected);
    }
    // Entries fill a column from top to bottom before the next one.
    RECT first{}, second{};
    ::SendMessageW(control(SourceList), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    ::SendMessageW(control(SourceList), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(second.left, first.left);
    EXPECT_GT(second.top, first.top);
}

}  // namespace

namespace {

// Delete in the list is the keyboard's Remove: the same entries go, the same
// entry is selected next, the project is marked modified.
TEST_F(SourceListTest, DeleteInTheListDoesWhatRemoveDoes) {
    open();
    for (const testshared::RemovalCase& c : testshared::RemovalCases) {
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::to_string(c.selected) + (byKey ? " Delete" : " Remove"));
            clickButton(ClearSources);
            fill({L"c", L"a", L"b"});
            clickItem(c.selected);
            ::SetFocus(control(SourceList));
            session().ProjectModified = false;
            if (byKey) {
                ::PostMessageW(control(SourceList), WM_KEYDOWN, VK_DELETE, 1);
                HandlePosted();
            } else {
                clickButton(RemoveSource);
            }
            EXPECT_EQ(listItems(), c.left);
            EXPECT_EQ(selection(), c.selectedAfter);
            EXPECT_EQ(text(SourceLabel), L"Source Folders (2)");
            EXPECT_TRUE(session().ProjectModified);
        }
    }
    // Nothing selected: Remove cannot be pressed, and Delete does nothing either.
    clickButton(ClearSources);
    fill({L"a", L"b"});
    leaveList();
    ::SetFocus(control(SourceList));
    ASSERT_FALSE(enabled(RemoveSource));
    session().ProjectModified = false;
    ::PostMessageW(control(SourceList), WM_KEYDOWN, VK_DELETE, 1);
    HandlePosted();
    EXPECT_EQ(listItems(), (Names{L"a", L"b"}));
    EXPECT_FALSE(session().ProjectModified);
    // Elsewhere, Delete is the root box's own.
    setText(RootPath, L"C:\\Data");
    clickItem(0);
    ::SetFocus(control(RootPath));
    ::PostMessageW(control(RootPath), WM_KEYDOWN, VK_DELETE, 1);
    HandlePosted();
    EXPECT_EQ(listItems(), (Names{L"a", L"b"}));
}

// How dark the darkest pixel of an entry is drawn (0 black, 255 white).
int darkestPixel(HWND list, int index) {
    RECT client{}, item{};
    ::GetClientRect(list, &client);
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    int darkest = 255;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = std::max(0L, item.top); y < std::min(client.bottom, item.bottom); ++y)
        for (int x = std::max(0L, item.left); x < std::min(client.right, item.right); ++x) {
            const std::uint32_t p = pixels[y * client.right + x];
            darkest = std::min<int>(darkest, static_cast<int>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3));
        }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return darkest;
}

TEST_F(SourceListTest, FoldersMissingUnderTheRootAreDrawnDimmedAndNothingElseChanges) {
    TempFolder root;
    root.folder(L"Here");
    // Opened as the user opens a project: the window fills the list and its
    // caption itself, and looks the folders up on its workers.
    TempFolder projects;
    // The look-ups the window's workers make, and how many are under way: the
    // first activation asks again a moment after the first answers, and a
    // folder made on disk meanwhile would be seen before the next activation.
    // Shared, as a worker may outlive the test.
    auto lookups = std::make_shared<std::atomic<int>>(0);
    auto underWay = std::make_shared<std::atomic<int>>(0);
    folderExists = [lookups, underWay](const std::wstring& path) {
        ++*lookups;
        ++*underWay;
        const bool exists = win::DirectoryExists(path);
        --*underWay;
        return exists;
    };
    // Settled: nothing asked for longer than the pause after which a root
    // set in the box (the open sets it) is looked up again.
    auto waitForLookupsToSettle = [&] {
        for (int last = -1, i = 0; i < 40; ++i) {
            const int now = *lookups;
            if (now == last && *underWay == 0) return;
            last = now;
            Pump(ui::MainIds::RootSettledDelay + 200);
        }
        ADD_FAILURE() << "the window kept looking folders up";
    };
    std::string rootBytes;
    for (const wchar_t c : root.path()) {
        ASSERT_LT(c, 0x80) << "the project below is written in ASCII";
        rootBytes.push_back(static_cast<char>(c));
    }
    open({projects.write(L"dimmed.vlpj", "[Root]\r\nRootDirectory=" + rootBytes +
                                             "\r\n[Source]\r\ns0=Here\r\ns1=Gone\r\ns2=Later\r\n")});
    HWND list = control(SourceList);
    // Dimmed: gray text and nothing darker; present: the window text color.
    // Read without a selection, whose own colors would hide the text's.
    auto dimmedEntries = [&] {
        std::vector<bool> dimmed;
        for (int i = 0; i < 3; ++i) dimmed.push_back(darkestPixel(list, i) > 80);
        return dimmed;
    };
    using Dimmed = std::vector<bool>;  // Gone, Here, Later
    auto dimmedOnceAnswered = [&](const Dimmed& expected) {
        PumpUntil([&] { return dimmedEntries() == expected; });
        return dimmedEntries();
    };
    EXPECT_EQ(dimmedOnceAnswered({true, false, true}), (Dimmed{true, false, true}));

    // Drawing changes no entry, no order, no selection and not the count.
    clickItem(1);
    ::UpdateWindow(list);
    darkestPixel(list, 1);
    EXPECT_EQ(listItems(), (Names{L"Gone", L"Here", L"Later"}));
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(text(SourceLabel), L"Source Folders (3)");
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);

    // Made meanwhile on disk: seen when the window is next activated, not before.
    waitForLookupsToSettle();
    root.folder(L"Later");
    EXPECT_TRUE(NothingHappensWithin(100, [&] { return dimmedEntries() != Dimmed{true, false, true}; }))
        << "seen before the window was activated";
    EXPECT_EQ(dimmedEntries(), (Dimmed{true, false, true}));
    ::SendMessageW(window->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    // Until the new answers come the old ones are drawn: nothing flashes.
    EXPECT_EQ(dimmedEntries(), (Dimmed{true, false, true}));
    EXPECT_EQ(dimmedOnceAnswered({true, false, false}), (Dimmed{true, false, false}));

    // A drop looks again too.
    root.folder(L"Gone");
    drop({root.folder(L"Dropped")});
    ASSERT_EQ(listItems(), (Names{L"Dropped", L"Gone", L"Here", L"Later"}));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_TRUE(PumpUntil([&] { return darkestPixel(list, 1) <= 80; }));
    ::SendMessageW(list, LB_DELETESTRING, 0, 0);

    // Another root: every entry is looked up there; no root: nothing is missing.
    TempFolder other;
    other.folder(L"Later");
    // Typing in the root box looks the folders up once it pauses; the answers
    // come from the workers a moment later.
    setText(RootPath, other.path());
    EXPECT_EQ(dimmedOnceAnswered({true, true, false}), (Dimmed{true, true, false}));
    setText(RootPath, L"");
    EXPECT_EQ(dimmedOnceAnswered({false, false, false}), (Dimmed{false, false, false}));
}

}  // namespace
