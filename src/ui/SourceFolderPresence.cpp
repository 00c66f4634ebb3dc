#include "ui/SourceFolderPresence.h"

#include "core/CopyRun.h"
#include "win/FileSystem.h"
#include "win/ScopeExit.h"

namespace ui {
namespace {

COLORREF blend(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

std::wstring itemText(const DRAWITEMSTRUCT& item) {
    const LRESULT length = ::SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace

void SourceFolderPresence::refresh(std::wstring root) {
    root_ = std::move(root);
    missing_.clear();
    paused_ = false;
}

bool SourceFolderPresence::isMissing(const std::wstring& name) {
    if (root_.empty() || name.empty()) return false;
    if (auto known = missing_.find(name); known != missing_.end()) return known->second;
    if (paused_) return false;
    ++lookups_;
    bool missing = true;
    try {
        missing = !win::DirectoryExists(core::JoinSourcePath(root_, name));
    } catch (const std::exception&) {
        // A root with characters no path may hold: the run would not find it either.
    }
    missing_.emplace(name, missing);
    return missing;
}

void DrawSourceItem(const DRAWITEMSTRUCT& item, bool missing) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    // The list's own font, whatever the DC was handed over with.
    const int saved = ::SaveDC(dc);
    auto restore = win::ScopeExit([&] { ::RestoreDC(dc, saved); });
    if (auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0))) ::SelectObject(dc, font);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &area, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1)) {
        COLORREF color = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        if (missing)
            color = selected ? blend(::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_HIGHLIGHT))
                             : ::GetSysColor(COLOR_GRAYTEXT);
        const std::wstring text = itemText(item);
        RECT textArea = area;
        textArea.left += ::MulDiv(2, static_cast<int>(::GetDpiForWindow(item.hwndItem)), 96);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, color);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) ::DrawFocusRect(dc, &area);
}

}  // namespace ui
