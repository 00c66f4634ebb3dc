#pragma once
// File > Recent...: one command per recent project, in the list's order,
// grayed while the list is empty. The list itself and its rules are
// core/RecentProjects; this is only what the menu shows of it.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ui {

class RecentProjectsMenu {
public:
    // Commands firstCommand..lastCommand stand for the entries, in order.
    RecentProjectsMenu(int firstCommand, int lastCommand) noexcept : first_(firstCommand), last_(lastCommand) {}

    // `submenu` sits at `position` in `parent`.
    void attach(HMENU parent, UINT position, HMENU submenu) noexcept;
    // Replaces the entries by the list's and redraws the window's menu bar.
    void show(const std::vector<std::wstring>& list, HWND window);
    // The list position a command stands for; nothing for other commands.
    std::optional<std::size_t> entryOf(int command) const noexcept;

private:
    int first_;
    int last_;
    HMENU parent_ = nullptr;
    UINT position_ = 0;
    HMENU submenu_ = nullptr;
};

}  // namespace ui
