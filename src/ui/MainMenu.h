#pragma once
// The main window's menu bar (File with its Recent and Copy Interval
// submenus, Help) and the
// keyboard shortcuts of its commands.

#include <windows.h>

#include "win/UniqueHandle.h"

namespace ui {

struct MainMenu {
    win::UniqueMenu bar;  // until the window holds it
    HMENU file = nullptr;
    HMENU recent = nullptr;        // File > Recent..., filled by RecentProjectsMenu
    UINT recentPosition = 0;       // its position in the File menu
    HMENU copyInterval = nullptr;  // File > Copy Interval, filled by CopyIntervalMenu
    win::UniqueAccelerators accelerators;
};

// Builds the menu bar, for a window to be created with it (the window then
// destroys it with itself).
MainMenu CreateMainMenu();

}  // namespace ui
