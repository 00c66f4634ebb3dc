// The File > Recent... submenu, the stored list and clicks on its entries.
#include <shlobj.h>

#include "support/MainWindowFixture.h"

using namespace uitest;

namespace {

const std::string Project = "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\nsource0=Alpha\r\n\r\n";

class RecentProjectsTest : public MainWindowTest {
protected:
    HMENU fileMenu() const { return ::GetSubMenu(::GetMenu(window->hwnd()), 0); }
    HMENU recentMenu() const { return ::GetSubMenu(fileMenu(), 2); }
    bool recentEnabled() const {
        return (::GetMenuState(fileMenu(), 2, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    // Captions of the submenu; a separator would show as "(separator)".
    std::vector<std::wstring> recentCaptions() const {
        std::vector<std::wstring> captions;
        HMENU menu = recentMenu();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[1024] = {};
            MENUITEMINFOW item{sizeof(item)};
            item.fMask = MIIM_FTYPE | MIIM_STRING;
            item.dwTypeData = text;
            item.cch = 1024;
            ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
            captions.push_back((item.fType & MFT_SEPARATOR) ? L"(separator)" : text);
        }
        return captions;
    }
    void clickRecent(int position) {
        const UINT id = ::GetMenuItemID(recentMenu(), position);
        ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        HandlePosted();
    }
    static std::optional<std::wstring> stored() {
        wchar_t buffer[8192] = {};
        DWORD size = sizeof(buffer);
        if (::RegGetValueW(HKEY_CURRENT_USER, win::SettingsKey, L"RecentProjects", RRF_RT_REG_SZ, nullptr, buffer,
                           &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(buffer);
    }
    static void store(const std::wstring& value) {
        win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, L"RecentProjects", value);
    }
    // The stored spelling: the paths with a semicolon between them.
    static std::wstring joined(const std::vector<std::wstring>& entries) {
        std::wstring text;
        for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? L"" : L";") + entries[i];
        return text;
    }

    // The same file named with its folder in capitals (the extension must stay exact).
    static std::wstring otherCase(std::wstring path) {
        for (std::size_t i = 0; i < path.rfind(L'\\'); ++i) path[i] = static_cast<wchar_t>(::towupper(path[i]));
        return path;
    }

    TempFolder folder;
    std::wstring project(const std::wstring& name) { return folder.write(name + L".vlpj", Project); }
};

TEST_F(RecentProjectsTest, TheMenuAndTheStoredValueFollowEveryOpen) {
    const std::wstring a = project(L"a"), b = project(L"b"), c3 = project(L"c"), d = project(L"d"),
                       e = project(L"e"), f = project(L"f"), n = project(L"n");
    struct Case {
        const char* name;
        std::optional<std::wstring> start;  // nothing stored when empty
        std::vector<std::wstring> shownAtStart;
        std::vector<std::wstring> opens;
        std::vector<std::wstring> after;  // stored and shown
    } cases[] = {
        {"first open enables the menu", std::nullopt, {}, {a}, {a}},
        {"moving up, then a new one pushes the last out", joined({a, b, c3, d, e}), {a, b, c3, d, e}, {c3, f}, {f, c3, a, b, d}},
        {"other letter case further down: moves up with the new spelling", joined({a, otherCase(b)}), {a, otherCase(b)}, {b}, {b, a}},
        {"six stored: loaded whole, an addition drops only the sixth", joined({a, b, c3, d, e, f}), {a, b, c3, d, e, f}, {n}, {n, a, b, c3, d, f}},
        {"empty entries load and show", L"a;b;;c;", {L"a", L"b", L"", L"c", L""}, {a}, {a, L"a", L"b", L"", L"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        if (c.start) store(*c.start);
        open();
        EXPECT_EQ(recentCaptions(), c.shownAtStart);
        EXPECT_EQ(recentEnabled(), !c.shownAtStart.empty());
        EXPECT_EQ(stored(), c.start);  // loading writes nothing
        for (const std::wstring& path : c.opens) window->OpenProject(path);
        EXPECT_EQ(stored(), joined(c.after));
        EXPECT_EQ(recentCaptions(), c.after);
        EXPECT_TRUE(recentEnabled());
        window.reset();
        HandlePosted();
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(RecentProjectsTest, OpeningTheFirstEntryAgainStoresNothing) {
    const std::wstring a = project(L"a"), b = project(L"b");
    store(joined({a, b}));
    open();
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, win::SettingsKey, L"RecentProjects");
    window->OpenProject(a);
    window->OpenProject(otherCase(a));
    HandlePosted();
    EXPECT_EQ(session().ProjectFileName, otherCase(a));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(recentCaptions(), (std::vector<std::wstring>{a, b}));
}

TEST_F(RecentProjectsTest, CaptionsShowAmpersandsAsTheyAre) {
    const std::wstring path = folder.folder(L"Tom & Jerry") + L"\\p.vlpj";
    folder.write(L"Tom & Jerry\\p.vlpj", Project);
    open();
    window->OpenProject(path);
    wchar_t text[512] = {};
    ::GetMenuStringW(recentMenu(), 0, text, 512, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), std::wstring(path).insert(path.find(L'&'), L"&"));
}

TEST_F(RecentProjectsTest, ClickingTheOpenProjectsEntry) {
    const std::wstring a = project(L"a"), b = project(L"b");
    const std::wstring aOtherCase = otherCase(a);
    // Opened from the command line, a stays in the list with its stored spelling.
    store(joined({aOtherCase, b}));
    open({a});
    ASSERT_EQ(session().ProjectFileName, a);
    ASSERT_EQ(recentCaptions(), (std::vector<std::wstring>{aOtherCase, b}));

    // Differing in letter case only: the save offer, then the file is read again.
    setText(ui::MainIds::RootPath, L"edited");
    dialogs.thenClick(IDNO);
    clickRecent(0);
    EXPECT_EQ(dialogs.seenTexts(), (std::vector<std::wstring>{L"Save changes to project \"a\"?"}));
    EXPECT_EQ(text(ui::MainIds::RootPath), L"C:\\Data");
    EXPECT_EQ(session().ProjectFileName, aOtherCase);
    EXPECT_EQ(recentCaptions(), (std::vector<std::wstring>{aOtherCase, b}));

    // Exactly the open project: nothing at all, even with unsaved edits.
    dialogs.clear();
    setText(ui::MainIds::RootPath, L"edited again");
    clickRecent(0);
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(text(ui::MainIds::RootPath), L"edited again");
}

TEST_F(RecentProjectsTest, ADeletedProjectIsReportedAndLeavesForGood) {
    const std::wstring a = project(L"a"), b = project(L"b"), c = project(L"c");
    store(joined({a, b, c}));
    ::DeleteFileW(b.c_str());
    open({a});
    setText(ui::MainIds::RootPath, L"edited");
    dialogs.thenClick(IDNO);  // the save offer comes first
    clickRecent(1);
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].caption, L"Information");
    EXPECT_EQ(dialogs.seen()[1].text, L"Selected Project does not exist (" + b + L")");
    EXPECT_EQ(recentCaptions(), (std::vector<std::wstring>{a, c}));
    EXPECT_EQ(stored(), joined({a, c}));

    // The remaining items still open what their captions name.
    clickRecent(1);
    EXPECT_EQ(session().ProjectFileName, c);
    EXPECT_EQ(recentCaptions(), (std::vector<std::wstring>{c, a}));

    window.reset();
    open();
    EXPECT_EQ(recentCaptions(), (std::vector<std::wstring>{c, a}));
}

TEST_F(RecentProjectsTest, AnEmptyEntryClickedIsReportedAndRemoved) {
    const std::wstring a = project(L"a");
    store(joined({a, L"", a + L"x"}));
    open({a});
    clickRecent(1);
    EXPECT_EQ(dialogs.seenTexts(), (std::vector<std::wstring>{L"Selected Project does not exist ()"}));
    EXPECT_EQ(recentCaptions(), (std::vector<std::wstring>{a, a + L"x"}));
}

}  // namespace

namespace {

// The shell's Recent items: the shortcuts it keeps in the user's Recent folder.
class RecentDocumentsTest : public MainWindowTest {
protected:
    ~RecentDocumentsTest() override {
        for (const std::wstring& stem : stems_)
            for (const std::wstring& shortcut : shortcutsFor(stem)) ::DeleteFileW(shortcut.c_str());
    }

    // A project named only for this run, so that its shortcut is told apart
    // from any other in the folder; its shortcuts are removed at the end.
    std::wstring project(const std::wstring& name) {
        const std::wstring stem = L"kestomar-recent-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + name;
        stems_.push_back(stem);
        return folder.write(stem + L".vlpj", Project);
    }
    static std::wstring stemOf(const std::wstring& path) {
        const std::wstring name = path.substr(path.rfind(L'\\') + 1);
        return name.substr(0, name.rfind(L'.'));
    }
    static std::wstring recentFolder() {
        wchar_t* path = nullptr;
        std::wstring folder;
        if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Recent, 0, nullptr, &path))) folder = path;
        ::CoTaskMemFree(path);
        return folder;
    }
    // The shortcuts in the Recent folder whose names begin with the project's name.
    static std::vector<std::wstring> shortcutsFor(const std::wstring& stem) {
        std::vector<std::wstring> found;
        const std::wstring folder = recentFolder();
        if (folder.empty()) return found;
        WIN32_FIND_DATAW data;
        HANDLE search = ::FindFirstFileW((folder + L"\\" + stem + L"*.lnk").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return found;
        do found.push_back(folder + L"\\" + data.cFileName);
        while (::FindNextFileW(search, &data));
        ::FindClose(search);
        return found;
    }
    // Handles the window's messages until the project's shortcut is there (at most a few seconds).
    static bool listed(const std::wstring& path) {
        return PumpUntil([&] { return !shortcutsFor(stemOf(path)).empty(); }, 3000);
    }

    TempFolder folder;
    std::vector<std::wstring> stems_;
};

TEST_F(RecentDocumentsTest, OpenSaveAndSaveAsListTheProjectInTheShellsRecentItems) {
    ASSERT_FALSE(recentFolder().empty());
    // Opened while the program starts: listed once the window is up, not before.
    const std::wstring started = project(L"started");
    open({started}, false);
    EXPECT_TRUE(NothingHappensWithin(100, [&] { return !shortcutsFor(stemOf(started)).empty(); }));
    EXPECT_TRUE(shortcutsFor(stemOf(started)).empty()) << "listed during start-up";
    window->show(SW_SHOWNORMAL);
    EXPECT_TRUE(listed(started));

    // Opened later: Open, the Recent submenu and a second start all open through OpenProject.
    const std::wstring opened = project(L"opened");
    window->OpenProject(opened);
    EXPECT_TRUE(listed(opened));

    // Saved under another name (over a file there, which the dialog asks to replace).
    const std::wstring savedAs = project(L"as");
    dialogs.thenChoose(savedAs);
    dialogs.thenClick(IDYES);
    command(ui::MainIds::MenuSaveAs);
    HandlePosted();
    ASSERT_EQ(session().ProjectFileName, savedAs);
    EXPECT_TRUE(listed(savedAs));

    // Saved again after its shortcut was removed.
    for (const std::wstring& shortcut : shortcutsFor(stemOf(savedAs))) ::DeleteFileW(shortcut.c_str());
    command(ui::MainIds::MenuSave);
    EXPECT_TRUE(listed(savedAs));
}

}  // namespace
