#pragma once
// The main window's menu bar (File with its Recent submenu, Help) and the
// keyboard shortcuts of its commands.

#include <windows.h>

#include "win/UniqueHandle.h"

namespace ui {

struct MainMenu {
    HMENU file = nullptr;
    HMENU recent = nullptr;             // File > Recent..., filled by RecentProjectsMenu
    UINT recentPosition = 0;            // its position in the File menu
    win::UniqueAccelerators accelerators;
};

// Builds the menu bar and sets it on the window, which destroys it with itself.
MainMenu CreateMainMenu(HWND window);

}  // namespace ui
