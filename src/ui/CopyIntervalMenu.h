#pragma once
// File > Copy Interval: how often the open project is due for a copy onto
// each of its drives, one choice checked, chosen with the keyboard through the
// menu's letters (Alt+F, I, then 7 for "Copy every 7 days").

#include <windows.h>

#include <optional>

#include "core/CopyDue.h"

namespace ui {

class CopyIntervalMenu {
public:
    // Fills the submenu with the choices.
    void attach(HMENU submenu);
    HMENU handle() const noexcept { return menu_; }
    // The choice of a command; none for a command of another menu.
    static std::optional<core::CopyInterval> choiceOf(int commandId) noexcept;
    // Before the submenu opens: the project's choice checked, all of them
    // disabled while the project is untitled (nothing is recorded then).
    void update(const core::CopyInterval& current, bool enabled) const;

private:
    HMENU menu_ = nullptr;
};

}  // namespace ui
