// Editing the root and the source list from the outside: the folder dialog,
// Remove and its re-selection, Clear, and the list's columns. Drops cannot be
// sent across processes under Wine; tests/ui covers them.
#include <windows.h>

#include "shared/RemovalCases.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

using Names = std::vector<std::wstring>;

// Each test starts its own program on a project file written to the scenario's temp folder and
// works its window through control ids and messages. Whether an edit marked the project modified
// is read from the outside, by closing the window and watching for a question.
class SourceList : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        // Has to come before any start: without a usable copy tool path the settings dialog opens
        // at activation and gets in the way of the test.
        plantUsableCopyToolPath();
    }

    // The entries are passed as ready lines of the [Source] section, each with its own \r\n, such
    // as "s0=a\r\ns1=b\r\n".
    AppProcess startWith(const std::string& sources) {
        const auto path = temp.writeFile(L"p.vlpj", "[Root]\r\nRootDirectory=C:\\Data\r\n[Source]\r\n" + sources);
        return AppProcess::start({path.wstring()}, temp.path());
    }

    // Closing asks to save exactly when the project was modified.
    static bool closingAsksToSave(AppProcess& app) {
        closeWindow(app.mainWindow());
        bool asked = false;
        // A modified project returns as soon as the dialog is there; an unmodified one costs the
        // whole 1.5 seconds before the answer is false. Either way the program has ended
        // afterwards, so this must be the last use of app in a test.
        if (waitFor([&] { return !topLevelWindows(app.pid(), L"#32770").empty(); }, 1500ms)) {
            answer(waitForMessageBox(app), IDNO);
            asked = true;
        }
        app.waitForExit();
        return asked;
    }
};

TEST_F(SourceList, TypingARootEnablesAddAndTheFolderDialogAddsNamesOnce) {
    const auto root = temp.makeFolder(L"root");
    temp.makeFolder(L"root\\Photos");
    const auto other = temp.makeFolder(L"other\\photos");
    auto app = AppProcess::start({}, temp.path());
    HWND main = app.mainWindow();
    HWND add = control(main, ids::AddSource);
    // Waiting for the disabled state first makes the later check mean something: Add enabled after
    // the root is set is then due to the root.
    require([&] { return !isEnabled(add); }, L"Add disabled by the first activation");

    setText(control(main, ids::RootPath), root.wstring());
    EXPECT_TRUE(isEnabled(add));

    click(add);
    FileDialog dialog = waitForFileDialog(app);
    EXPECT_EQ(dialog.title, L"Select Source directory");
    chooseFolder(dialog, (root / L"Photos").wstring());
    require([&] { return listItems(control(main, ids::SourceList)) == Names{L"Photos"}; }, L"Photos listed");
    EXPECT_EQ(text(control(main, ids::SourceLabel)), L"Source Folders (1)");
    EXPECT_TRUE(isEnabled(control(main, ids::StartCopy)));

    // The second folder has another parent and differs in case, "photos" against "Photos", and
    // still counts as a duplicate: entries are compared by folder name alone, ignoring case.
    click(add);
    chooseFolder(waitForFileDialog(app), other.wstring());
    MessageBoxInfo box = waitForMessageBox(app);
    EXPECT_EQ(box.caption, L"Information");
    EXPECT_EQ(box.text, L"Item already exists");
    answer(box, IDOK);
    EXPECT_EQ(listItems(control(main, ids::SourceList)), Names{L"Photos"});
}

TEST_F(SourceList, RemoveSelectsTheEntryNowAtThePlaceOfTheRemovedOne) {
    // A new program for every case, since the check for the save question ends it.
    for (const testshared::RemovalCase& c : testshared::RemovalCases) {
        SCOPED_TRACE(c.selected);
        auto app = startWith("s0=c\r\ns1=a\r\ns2=b\r\n");
        HWND list = control(app.mainWindow(), ids::SourceList);
        HWND remove = control(app.mainWindow(), ids::RemoveSource);
        EXPECT_FALSE(isEnabled(remove));
        selectListItem(list, c.selected);
        require([&] { return isEnabled(remove); }, L"Remove enabled by the selection");
        click(remove);
        require([&] { return listCount(list) == 2; }, L"one entry removed");
        EXPECT_EQ(listItems(list), c.left);
        EXPECT_EQ(listSelection(list), c.selectedAfter);
        EXPECT_TRUE(isEnabled(remove));
        EXPECT_TRUE(closingAsksToSave(app));
    }
}

TEST_F(SourceList, DoubleClickRemovesTheEntry) {
    auto app = startWith("s0=first\r\ns1=second\r\n");
    HWND list = control(app.mainWindow(), ids::SourceList);
    RECT item{};
    // The list belongs to another process, but the system copies the rectangle across for standard
    // list box messages like this one. Index 1 is the entry "second".
    ASSERT_NE(::SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
    const LPARAM at = MAKELPARAM(item.left + 3, item.top + 3);
    ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(list, WM_LBUTTONUP, 0, at);
    ::PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::PostMessageW(list, WM_LBUTTONUP, 0, at);
    // The mouse messages are posted, so the removal happens some time after they return and has to
    // be polled for.
    require([&] { return listCount(list) == 1; }, L"one entry removed");
    EXPECT_EQ(listItems(list), Names{L"first"});
    // The removed entry was the last, so no entry has taken its place and the selection falls back
    // to index 0.
    EXPECT_EQ(listSelection(list), 0);
    EXPECT_TRUE(closingAsksToSave(app));
}

TEST_F(SourceList, ClearThenRemoveRemovesNothingButMarksTheProjectModified) {
    auto app = startWith("s0=a\r\ns1=b\r\n");
    HWND main = app.mainWindow();
    HWND list = control(main, ids::SourceList);
    selectListItem(list, 0);
    click(main, ids::ClearSources);
    require([&] { return listCount(list) == 0; }, L"the list emptied");
    expectNoMessageBox(app);
    EXPECT_EQ(text(control(main, ids::SourceLabel)), L"Source Folders (0)");
    EXPECT_FALSE(isEnabled(control(main, ids::StartCopy)));
    EXPECT_TRUE(isEnabled(control(main, ids::RemoveSource)));  // until the list is next clicked, entered or left
    EXPECT_TRUE(closingAsksToSave(app));

    // Here an entry is left but none is selected, so a Remove that wrongly picked one would show
    // in the count.
    auto again = startWith("s0=a\r\n");
    HWND remove = control(again.mainWindow(), ids::RemoveSource);
    ASSERT_FALSE(isEnabled(remove));
    ::EnableWindow(remove, TRUE);  // the state Clear can leave behind
    click(remove);
    // The condition is never true, so this is a plain wait of 200 ms: it gives a wrong removal
    // time to happen before the count is read.
    waitFor([] { return false; }, 200ms);
    EXPECT_EQ(listCount(control(again.mainWindow(), ids::SourceList)), 1);
    EXPECT_TRUE(closingAsksToSave(again));
}

TEST_F(SourceList, TheListHasOneColumnPer250Pixels) {
    auto app = startWith("s0=a\r\ns1=b\r\ns2=c\r\n");
    HWND main = app.mainWindow();
    HWND list = control(main, ids::SourceList);
    const int dpi = static_cast<int>(::GetDpiForWindow(main));
    // 749 and 760 lie on either side of 750, where the third column begins, and the order makes
    // the count go down, up and down again on the same window.
    for (auto [width, columns] : {std::pair{760, 3}, std::pair{749, 2}, std::pair{800, 3}, std::pair{600, 2}}) {
        SCOPED_TRACE(width);
        RECT outer{}, frame{};
        ::GetWindowRect(list, &outer);
        ::GetWindowRect(main, &frame);
        // The widths are meant at 96 dpi: at 144 dpi, 760 becomes 1140. The frame is then widened
        // by what the list lacks, which relies on the list growing pixel for pixel with it.
        const int wanted = ::MulDiv(width, dpi ? dpi : 96, 96);
        ::SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left + wanted - (outer.right - outer.left),
                       frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        require(
            [&] {
                ::GetWindowRect(list, &outer);
                return outer.right - outer.left == wanted;
            },
            L"the list resized");
        RECT item{}, inner{};
        ::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        ::GetClientRect(list, &inner);
        // The integer division drops pixels left over beside the last column: a client width of
        // 758 with items 252 wide gives 3.
        EXPECT_EQ(inner.right / (item.right - item.left), columns);
    }
}

}  // namespace
