/*
 * Moves the main window's normal rectangle and maximised state between WINDOWPLACEMENT and the
 * settings store, once before the window is shown and again when it is to be remembered.
 */
#include "ui/WindowPlacementStore.h"

#include "win/Registry.h"
#include "win/Settings.h"

namespace ui {

bool RestoreWindowPlacement(HWND window) {
    WINDOWPLACEMENT placement{sizeof(placement)};
    ::GetWindowPlacement(window, &placement);
    RECT current{};
    ::GetWindowRect(window, &current);
    const auto stored = win::settings::ReadMainWindowPlacement(current.left, current.top, current.right - current.left,
                                                               current.bottom - current.top);
    placement.rcNormalPosition = {stored.left, stored.top, stored.right, stored.bottom};
    // Shifting by the negated corner keeps the size: a stored 3000, 200, 3800, 800 with no monitor
    // at its corner becomes 0, 0, 800, 600.
    if (!::MonitorFromPoint({stored.left, stored.top}, MONITOR_DEFAULTTONULL))
        ::OffsetRect(&placement.rcNormalPosition, -stored.left, -stored.top);
    // SetWindowPlacement also applies a show state, so hiding is asked for here and the maximised
    // state goes back to the caller, who shows the window.
    placement.showCmd = SW_HIDE;
    placement.flags = 0;
    ::SetWindowPlacement(window, &placement);
    return stored.maximized;
}

void StoreWindowPlacement(HWND window) {
    WINDOWPLACEMENT placement{sizeof(placement)};
    // When the placement cannot be read, the stored values stay as they were.
    if (!::GetWindowPlacement(window, &placement)) return;
    const RECT& normal = placement.rcNormalPosition;
    try {
        win::settings::WriteMainWindowPlacement(
            {normal.left, normal.top, normal.right, normal.bottom, ::IsZoomed(window) != FALSE});
    } catch (const win::RegistryError&) {
        // Dropped: the next start opens with the placement stored before, or the default one.
    }
}

}  // namespace ui
