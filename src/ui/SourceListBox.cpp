#include "ui/SourceListBox.h"

#include "core/SourceFolders.h"
#include "win/Layout.h"

namespace ui {

// The list's own procedure is replaced by one that passes every message on
// and then notes what changed. Subclassing through SetWindowSubclass would do
// the same, but under Wine it makes each added entry much dearer
// (docs/measurements.md).
void SourceListBox::attach(HWND list) {
    list_ = list;
    entries_.clear();
    lost_ = ::SendMessageW(list_, LB_GETCOUNT, 0, 0) > 0;
    ::SetWindowLongPtrW(list_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listProcedure_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SourceListBox::followChanges)));
}

SourceListBox::~SourceListBox() {
    if (list_ == nullptr || !::IsWindow(list_)) return;
    ::SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProcedure_));
    ::SetWindowLongPtrW(list_, GWLP_USERDATA, 0);
}

// A change is noted once the list has made it. Nothing here changes the list
// from inside the notifications it sends while busy with another change (an
// inner change would be noted before the outer one).
LRESULT CALLBACK SourceListBox::followChanges(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SourceListBox*>(::GetWindowLongPtrW(list, GWLP_USERDATA));
    const LRESULT result = ::CallWindowProcW(self->listProcedure_, list, message, wParam, lParam);
    self->followChange(message, wParam, lParam, result);
    if (message == WM_NCDESTROY) self->list_ = nullptr;
    return result;
}

// Called from the list's window procedure: nothing may escape from here. A
// copy that could not follow (no memory) is read from the list next time.
void SourceListBox::followChange(UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) noexcept {
    try {
        switch (message) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
            // The result is where the list put the entry, or an error.
            if (result >= 0) {
                const auto* text = reinterpret_cast<const wchar_t*>(lParam);
                entries_.inserted(static_cast<std::size_t>(result), text ? std::wstring(text) : std::wstring());
            }
            return;
        case LB_DELETESTRING:
            // The list reads the position as a 32-bit number.
            if (result != LB_ERR) entries_.erased(static_cast<UINT>(wParam));
            return;
        case LB_RESETCONTENT:
        case WM_NCDESTROY:
            entries_.clear();
            lost_ = false;
            return;
        case LB_DIR:
        case LB_ADDFILE:
            // Names the list makes itself from the file system, some of
            // them even when it then answers with an error.
            lost_ = true;
            return;
        default:
            return;
        }
    } catch (...) {
        lost_ = true;
    }
}

std::size_t SourceListBox::count() const {
    const LRESULT count = ::SendMessageW(list_, LB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

const std::vector<std::wstring>& SourceListBox::items() {
    if (lost_) {
        // Asked of the list entry by entry, as it was before the copy was lost.
        entries_.clear();
        const std::size_t total = count();
        for (std::size_t i = 0; i < total; ++i) {
            const LRESULT length = ::SendMessageW(list_, LB_GETTEXTLEN, i, 0);
            std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
            const LRESULT copied = ::SendMessageW(list_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
            entries_.inserted(i, std::move(text));
        }
        lost_ = false;
    }
    return entries_.entries();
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
