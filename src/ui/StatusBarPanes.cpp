/*
 * Splits the attached status bar into three panes, fills them with text and recognises a click on
 * the first. The version must be set before place and showTexts run: both build the same caption,
 * one to measure it and one to show it, so the pane fits its text.
 */
#include "ui/StatusBarPanes.h"

#include <commctrl.h>

#include "ui/ProductTexts.h"
#include "win/Layout.h"
#include "win/UniqueHandle.h"

namespace ui {
namespace {

constexpr int SpacerPaneWidth = 20;

}  // namespace

void StatusBarPanes::setMinimumHeight(int dpi) {
    ::SendMessageW(bar_, SB_SETMINHEIGHT, static_cast<WPARAM>(win::Scale(StatusBarDesignHeight, dpi)), 0);
}

void StatusBarPanes::place(int clientWidth, HFONT font, int dpi) {
    const std::wstring version = versionCaption();
    SIZE extent{};
    {
        win::WindowDC dc(bar_);
        // A new device context holds the system font, so measuring without this would give a wrong
        // width.
        win::SelectedObject selected(dc.get(), font);
        ::GetTextExtentPoint32W(dc.get(), version.c_str(), static_cast<int>(version.size()), &extent);
    }
    const int spacer = win::Scale(SpacerPaneWidth, dpi);
    const int versionWidth = extent.cx + win::Scale(12, dpi);
    // Right edges, with -1 reaching the bar's end. At 96 DPI, a client width of 624 and a 40-pixel
    // caption give 552, 604 and -1.
    int edges[3] = {clientWidth - spacer - versionWidth, clientWidth - spacer, -1};
    ::SendMessageW(bar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
}

void StatusBarPanes::showTexts() {
    const std::wstring version = versionCaption();
    ::SendMessageW(bar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(CopyrightText));
    ::SendMessageW(bar_, SB_SETTEXTW, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(version.c_str()));
    ::SendMessageW(bar_, SB_SETTEXTW, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
}

bool StatusBarPanes::isCopyrightClick(const NMHDR& header) const noexcept {
    if (header.hwndFrom != bar_ || header.code != NM_CLICK) return false;
    // For a status bar's NM_CLICK dwItemSpec is the pane's index; the cast holds only after the
    // check above.
    return reinterpret_cast<const NMMOUSE&>(header).dwItemSpec == 0;
}

}  // namespace ui
