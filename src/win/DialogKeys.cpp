/*
 * Moves the focus and keeps the default-button look in step with it, asking controls what they are
 * through WM_GETDLGCODE. MoveDialogFocus and FollowFocus both rely on ShowDefaultButton, which
 * takes the focused push button or else the one the window names through DM_GETDEFID. FollowFocus
 * remembers window and focus per thread, and LetDialogKeysLeave subclasses an edit so that it
 * gives up some keys.
 */
#include "win/DialogKeys.h"

#include <commctrl.h>

namespace win {
namespace {

bool isPushButton(HWND control) {
    const LRESULT code = ::SendMessageW(control, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND defaultButton(HWND window) {
    const LRESULT answer = ::SendMessageW(window, DM_GETDEFID, 0, 0);
    if (HIWORD(answer) != DC_HASDEFID) return nullptr;
    return ::GetDlgItem(window, LOWORD(answer));
}

// The focus last seen, with the window it was seen for: a new window (or a
// handle used again) starts afresh instead of inheriting another's focus.
thread_local HWND followedWindow = nullptr;
thread_local HWND followedFocus = nullptr;

constexpr UINT_PTR DialogKeysSubclassId = 1;

LRESULT CALLBACK passDialogKeys(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // The subclass must come off before the window is gone; the message itself still travels on
    // below.
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(edit, passDialogKeys, DialogKeysSubclassId);
    if (message == WM_GETDLGCODE) {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        LRESULT code = ::DefSubclassProc(edit, message, wParam, lParam);
        if (msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        // For characters DLGC_WANTCHARS goes as well, since that flag alone would keep WM_CHAR
        // with the edit.
        if (msg && msg->message == WM_CHAR && (msg->wParam == L'\t' || msg->wParam == 27 || msg->wParam == L'\r'))
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_WANTCHARS);
        return code;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void ShowDefaultButton(HWND window) {
    HWND focus = ::GetFocus();
    const bool focusOnButton = focus && ::IsChild(window, focus) && isPushButton(focus);
    HWND shown = focusOnButton ? focus : defaultButton(window);
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT code = ::SendMessageW(child, WM_GETDLGCODE, 0, 0);
        // Only buttons whose look is wrong get BM_SETSTYLE, so repeated calls cause no needless
        // redrawing; with a null shown, the default look is only taken away.
        if ((code & DLGC_DEFPUSHBUTTON) && child != shown)
            ::SendMessageW(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && child == shown)
            ::SendMessageW(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

void MoveDialogFocus(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = ::GetFocus();
        // A focus outside this window is no starting point; null lets the search begin afresh.
        if (focus && !::IsChild(window, focus)) focus = nullptr;
        target = ::GetNextDlgTabItem(window, focus, wParam != 0);
    }
    if (!target || !::IsChild(window, target)) return;
    if (!LOWORD(lParam) && (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        ::SendMessageW(target, EM_SETSEL, 0, -1);
    ::SetFocus(target);
    ShowDefaultButton(window);
}

void FollowFocus(HWND window) {
    HWND focus = ::GetFocus();
    // Without this exit every message would query all the child controls again.
    if (window == followedWindow && focus == followedFocus) return;
    followedWindow = window;
    followedFocus = focus;
    if (window && focus && ::IsChild(window, focus)) ShowDefaultButton(window);
}

void LetDialogKeysLeave(HWND multiLineEdit) {
    ::SetWindowSubclass(multiLineEdit, passDialogKeys, DialogKeysSubclassId, 0);
}

}  // namespace win
