#pragma once
// The main window's placement between runs: its normal rectangle and whether
// it was maximised, kept in the settings store (win::settings, the
// "frmMainFormState" values).

#include <windows.h>

namespace ui {

// Puts the stored normal rectangle on the window, which must not be visible
// yet and stays hidden. A rectangle whose top-left corner is on no monitor
// is moved to the desktop's origin, keeping its size. Returns whether the
// window is to open maximised. Raises the store's error for a value that
// cannot be read; nothing is applied then.
bool RestoreWindowPlacement(HWND window);

// Stores the window's normal rectangle (whatever its state) and whether it is
// maximised now. A store that refuses the write (a settings key the user
// cannot write) is not reported: the placement is kept for the next start
// only, and the ways out that store it must end all the same.
void StoreWindowPlacement(HWND window);

}  // namespace ui
