#pragma once
// The application's message boxes. Each is centered over a window of the
// program and kept with its top-left corner inside that window's monitor work
// area.

#include <windows.h>

#include <optional>
#include <string>

namespace win {

// The window message boxes are placed over; null centers them on the screen.
void SetMainWindow(HWND mainWindow);
HWND MainWindow();

// "Information" box with one OK button.
void ShowInformation(const std::wstring& message);

// Confirmation with "&Yes" (default) and "&No"; true only for Yes. Esc and the
// close box answer No.
bool ConfirmYesNo(const std::wstring& title, const std::wstring& message);

// Any box, placed over the main window, owned by the active window of the program.
int ShowPlacedMessageBox(const std::wstring& text, const std::wstring& caption, UINT type);

// Any box, centered over `over` (the screen when null), owned by the active window.
int ShowMessageBoxOver(HWND over, const std::wstring& text, const std::wstring& caption, UINT type);

// A Yes/No box on Windows ignores Esc and has its close box disabled. The
// question box takes both as No: this is the button a message reaching the
// box stands for, or nothing when the box handles the message itself.
std::optional<int> YesNoButtonFor(UINT message, WPARAM wParam);

}  // namespace win
