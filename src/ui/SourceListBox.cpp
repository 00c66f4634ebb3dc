#include "ui/SourceListBox.h"

#include "core/SourceFolders.h"
#include "win/Layout.h"

namespace ui {

std::size_t SourceListBox::count() const {
    const LRESULT count = ::SendMessageW(list_, LB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::vector<std::wstring> SourceListBox::items() const {
    std::vector<std::wstring> items;
    const std::size_t total = count();
    items.reserve(total);
    for (std::size_t i = 0; i < total; ++i) {
        const LRESULT length = ::SendMessageW(list_, LB_GETTEXTLEN, i, 0);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT copied = ::SendMessageW(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        items.push_back(std::move(text));
    }
    return items;
}

std::optional<std::wstring> SourceListBox::itemForDrawing(UINT position) const {
    if (position == static_cast<UINT>(-1)) return std::nullopt;
    wchar_t name[MAX_PATH + 1] = {};
    if (::SendMessageW(list_, LB_GETTEXTLEN, position, 0) > MAX_PATH) return std::nullopt;
    ::SendMessageW(list_, LB_GETTEXT, position, reinterpret_cast<LPARAM>(name));
    return std::wstring(name);
}

void SourceListBox::add(const std::wstring& name) {
    ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void SourceListBox::clear() { ::SendMessageW(list_, LB_RESETCONTENT, 0, 0); }

bool SourceListBox::hasSelection() const { return ::SendMessageW(list_, LB_GETCURSEL, 0, 0) != LB_ERR; }

bool SourceListBox::removeSelected() {
    const LRESULT selected = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) return false;
    ::SendMessageW(list_, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    const LRESULT remaining = ::SendMessageW(list_, LB_GETCOUNT, 0, 0);
    if (remaining <= 0) return false;
    const LRESULT next = selected < remaining ? selected : remaining - 1;
    ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
    return true;
}

void SourceListBox::setRedraw(bool redraw) { ::SendMessageW(list_, WM_SETREDRAW, redraw ? TRUE : FALSE, 0); }

void SourceListBox::repaint(bool erase) { ::InvalidateRect(list_, nullptr, erase ? TRUE : FALSE); }

void SourceListBox::setItemHeight(int dpi) {
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, win::Scale(SourceItemDesignHeight, dpi));
}

void SourceListBox::fitColumns(int dpi) {
    RECT outer{};
    ::GetWindowRect(list_, &outer);
    const int designWidth = ::MulDiv(outer.right - outer.left, 96, dpi);
    const int columns = core::SourceListColumns(designWidth);
    RECT inner{};
    ::GetClientRect(list_, &inner);
    const int columnWidth = inner.right / columns;
    if (columnWidth > 0) ::SendMessageW(list_, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(columnWidth), 0);
}

}  // namespace ui
