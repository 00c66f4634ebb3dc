// The source list beside its editing: folder drops from the shell, the
// list's columns, and missing folders drawn dimmed, driven in-process.
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#include "support/SourceListFixture.h"

using namespace uitest;

namespace {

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
