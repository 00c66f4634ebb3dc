#pragma once
// A window moved to another DPI, or shrunk, as the user or the system would.

#include <windows.h>

namespace uitest {

// Moves a window to another DPI as the system would.
inline void changeDpi(HWND window, int now, int dpi) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    RECT suggested{frame.left, frame.top, frame.left + ::MulDiv(frame.right - frame.left, dpi, now),
                   frame.top + ::MulDiv(frame.bottom - frame.top, dpi, now)};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Gives the window its smallest size, as far as dragging its frame goes.
inline void shrinkToSmallest(HWND window) {
    MINMAXINFO limits{};
    ::SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    ::SetWindowPos(window, nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace uitest
