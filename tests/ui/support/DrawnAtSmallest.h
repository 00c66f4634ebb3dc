#pragma once
// What a control of a window draws once that window has moved from 96 DPI to
// another and been shrunk to its smallest size, as a user may leave it.

#include <windows.h>

#include <string>

#include "support/DrawnText.h"
#include "support/MainWindowFixture.h"
#include "support/WindowSize.h"

namespace uitest {

// 96 leaves the window at its DPI; only the size changes.
inline std::wstring DrawnAtSmallest(HWND window, HWND control, int dpi) {
    if (dpi != 96) changeDpi(window, 96, dpi);
    shrinkToSmallest(window);
    HandlePosted();
    return DrawnText(control);
}

}  // namespace uitest
