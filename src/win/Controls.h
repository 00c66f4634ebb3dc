#pragma once
// Reading and dressing the controls of a window.

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

// The control's whole text; empty when it has none or cannot be read.
std::wstring WindowText(HWND control);

// Gives every child of the window the font, as a dialog's font reaches all
// its controls. The window keeps owning the font.
void SetFontOnChildren(HWND window, HFONT font);

// How wide `text` is drawn in the DC's font, in its pixels.
int TextWidth(HDC dc, std::wstring_view text);

// The answer to WM_CTLCOLOR* for a control drawn in two system colors (COLOR_*
// indexes): sets them on its DC and returns the background's brush.
LRESULT ControlColors(WPARAM dc, int textColor, int backgroundColor);

}  // namespace win
