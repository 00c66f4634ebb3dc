#pragma once
// Text put on the clipboard, as the system's Unicode text.

#include <windows.h>

#include <string>

namespace win {

// Replaces what the clipboard holds with `text`, for `owner`; raises a
// SystemError when the clipboard cannot be had (another program holds it).
void SetClipboardText(HWND owner, const std::wstring& text);

}  // namespace win
