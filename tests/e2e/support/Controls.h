#pragma once
// Driving another process's windows with the messages that cross process
// boundaries under Wine. Every lookup that can miss throws instead of handing a
// null window to the next step.

#include <windows.h>

#include <string>
#include <vector>

#include "support/Wait.h"

namespace e2e {

std::wstring classNameOf(HWND window);

// A direct or nested child with the control id; throws when none comes in time.
HWND control(HWND parent, int id, Timeout timeout = DefaultTimeout);
// All descendants, depth first, in z-order.
std::vector<HWND> descendants(HWND parent);
// The first visible descendant of the class ("Edit", "Button", ...), or null.
HWND firstVisibleOfClass(HWND parent, const wchar_t* className);

std::wstring text(HWND window);  // WM_GETTEXT
// WM_SETTEXT; a single-line edit notifies EN_CHANGE as if the user had typed.
void setText(HWND window, const std::wstring& value);
bool isEnabled(HWND window);
bool isVisible(HWND window);

// List boxes.
int listCount(HWND listBox);
std::vector<std::wstring> listItems(HWND listBox);
int listSelection(HWND listBox);               // LB_ERR (-1) when nothing is selected
void selectListItem(HWND listBox, int index);  // LB_SETCURSEL, then LBN_SELCHANGE to the parent as a click gives

// Combo boxes.
int comboCount(HWND comboBox);
std::vector<std::wstring> comboItems(HWND comboBox);
int comboSelection(HWND comboBox);               // CB_ERR (-1) when nothing is selected
void selectComboItem(HWND comboBox, int index);  // CB_SETCURSEL, then CBN_SELCHANGE to the parent

// Check boxes and radio buttons.
bool isChecked(HWND button);

// Posts BM_CLICK, so a click that opens a modal window does not block the test.
void click(HWND button);
void click(HWND parent, int id);

// Posts WM_CLOSE, as the close box of the frame does.
void closeWindow(HWND window);

// Posts WM_COMMAND with the id as a menu item or accelerator would send it;
// menus cannot be opened or read from another process under Wine.
void command(HWND window, int id);

// The keyboard without SendInput: posts WM_KEYDOWN and WM_KEYUP for a key to the
// window that has the focus in the thread owning `window` (or to `window` when
// none has). Real key presses are posted too, so the program's own message loop
// handles them as it would a user's: IsDialogMessage turns Esc into IDCANCEL and
// Enter into the focused or default button; accelerators of plain keys (F1) work.
// Modifiers cannot be faked: Ctrl+F4 has to be sent as its WM_COMMAND instead.
void postKey(HWND window, UINT virtualKey);
void pressEscape(HWND window);
void pressEnter(HWND window);
HWND focusedWindow(HWND anyWindowOfThread);

}  // namespace e2e
