#pragma once
// The application's message boxes. Each is centred over the main window and
// kept with its top-left corner inside that window's monitor work area.

#include <windows.h>

#include <string>

namespace win {

// The window message boxes are placed over; null centres them on the screen.
void SetMainWindow(HWND mainWindow);
HWND MainWindow();

// "Information" box with one OK button.
void ShowInformation(const std::wstring& message);

// Confirmation with "&Yes" (default) and "&No"; true only for Yes.
bool ConfirmYesNo(const std::wstring& title, const std::wstring& message);

// Any box, placed as above, owned by the active window of the program.
int ShowPlacedMessageBox(const std::wstring& text, const std::wstring& caption, UINT type);

}  // namespace win
