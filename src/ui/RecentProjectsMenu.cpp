#include "ui/RecentProjectsMenu.h"

namespace ui {
namespace {

// "&" would otherwise underline the next letter instead of showing itself.
std::wstring menuCaption(const std::wstring& path) {
    std::wstring caption;
    for (wchar_t c : path) {
        caption.push_back(c);
        if (c == L'&') caption.push_back(L'&');
    }
    return caption;
}

}  // namespace

void RecentProjectsMenu::attach(HMENU parent, UINT position, HMENU submenu) noexcept {
    parent_ = parent;
    position_ = position;
    submenu_ = submenu;
}

void RecentProjectsMenu::show(const std::vector<std::wstring>& list, HWND window) {
    while (::GetMenuItemCount(submenu_) > 0) ::DeleteMenu(submenu_, 0, MF_BYPOSITION);
    // Only a hand-edited setting holds more entries than there are commands;
    // the menu then shows the first of them.
    const auto commands = static_cast<std::size_t>(last_ - first_) + 1;
    for (std::size_t i = 0; i < list.size() && i < commands; ++i) {
        std::wstring caption = menuCaption(list[i]);
        MENUITEMINFOW item{sizeof(item)};
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
        item.fType = MFT_STRING;
        item.wID = static_cast<UINT>(first_ + static_cast<int>(i));
        item.dwTypeData = caption.data();
        ::InsertMenuItemW(submenu_, static_cast<UINT>(i), TRUE, &item);
    }
    ::EnableMenuItem(parent_, position_, MF_BYPOSITION | (list.empty() ? MF_GRAYED : MF_ENABLED));
    ::DrawMenuBar(window);
}

std::optional<std::size_t> RecentProjectsMenu::entryOf(int command) const noexcept {
    if (command < first_ || command > last_) return std::nullopt;
    return static_cast<std::size_t>(command - first_);
}

}  // namespace ui
