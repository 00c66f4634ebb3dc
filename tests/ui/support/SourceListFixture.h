#pragma once
// The main window with helpers for its source list: filling it as another
// program would, clicking and dropping as the mouse and the shell do, and
// its width and columns.

#include <string>
#include <vector>

#include "shared/DropBlock.h"
#include "support/MainWindowFixture.h"

namespace uitest {

// The main window's controls these tests use.
using ui::MainIds::AddSource;
using ui::MainIds::ClearSources;
using ui::MainIds::RemoveSource;
using ui::MainIds::RootBrowse;
using ui::MainIds::RootPath;
using ui::MainIds::SourceLabel;
using ui::MainIds::SourceList;
using ui::MainIds::StartCopy;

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

}  // namespace uitest
