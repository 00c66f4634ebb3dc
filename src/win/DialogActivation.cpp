/*
 * Answers window messages so that a plain window behaves like a dialog; an empty result tells the
 * caller to go on itself. The first activation after construction or rearm posts WM_APP_ACTIVATED,
 * whose arrival runs the handler. KeepControlFocus stores the focused child when the window is
 * deactivated and restores it on the next activation.
 */
#include "win/DialogActivation.h"

#include "win/DialogKeys.h"
#include "win/WindowMessages.h"

namespace win {

bool KeepControlFocus(HWND window, WPARAM activateState, HWND& lastFocus) {
    if (LOWORD(activateState) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus)) lastFocus = focus;
        return false;
    }
    if (::IsIconic(window)) return false;
    // A remembered control that is gone or disabled gives way to the window's first tab stop.
    HWND target = lastFocus && ::IsWindow(lastFocus) && ::IsWindowEnabled(lastFocus) ? lastFocus
                                                                                     : ::GetNextDlgTabItem(window, nullptr, FALSE);
    if (!target) return false;
    ::SetFocus(target);
    return true;
}

std::optional<LRESULT> DialogActivation::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !activated_) {
            activated_ = true;
            ::PostMessageW(window, WM_APP_ACTIVATED, 0, 0);
        }
        if (KeepControlFocus(window, wParam, lastFocus_)) return 0;
        return std::nullopt;
    case WM_APP_ACTIVATED:
        onActivate_();
        return 0;
    case DM_GETDEFID:
        if (const int id = defaultButton_()) return MAKELRESULT(id, DC_HASDEFID);
        return 0;
    case WM_NEXTDLGCTL:
        MoveDialogFocus(window, wParam, lParam);
        return 0;
    }
    return std::nullopt;
}

}  // namespace win
