#pragma once
// The parts of the dialog manager that our own windows (plain windows that run
// IsDialogMessage in their loops) do not get from the system's dialog
// procedure: focus moves asked for with WM_NEXTDLGCTL, and which push button
// is drawn as the default one.

#include <windows.h>

namespace win {

// WM_NEXTDLGCTL: moves the focus to the given control (lParam nonzero) or to
// the next (wParam zero) or previous tab stop, selecting an edit's text.
void MoveDialogFocus(HWND window, WPARAM wParam, LPARAM lParam);

// Draws the focused push button as the default one, and the window's default
// button (DM_GETDEFID) whenever no push button has the focus.
void ShowDefaultButton(HWND window);

// Called after each message of a window's loop: follows the focus wherever
// it went (Tab, arrows, mouse, a mnemonic) and redraws the default button.
void FollowFocus(HWND window);

// A multi-line edit wants every key, so Tab, Esc and Enter would never leave
// it; this one lets the dialog manager have them, as a log the user only reads should.
void LetDialogKeysLeave(HWND multiLineEdit);

}  // namespace win
