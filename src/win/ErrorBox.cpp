/*
 * Turns failures into text for the user and shows it. SystemMessage supplies the system's wording,
 * which the SystemError and HResultError constructors join to the operation's name. ErrorBoxText
 * takes the message of a core::Error or widens any other exception's what(), and
 * ShowApplicationError puts the result in a box.
 */
#include "win/ErrorBox.h"

#include <vector>

#include "win/MessageBoxes.h"
#include "win/UniqueHandle.h"

namespace win {

std::wstring SystemMessage(DWORD code) {
    UniqueLocalMemory<wchar_t> buffer;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.put()), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer.get(), length) : std::wstring();
    // Takes off the line break and full stop so the text can stand inside a longer message:
    // "Access is denied." followed by CR LF loses three characters.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    if (text.empty()) text = L"System error " + std::to_wstring(code);
    return text;
}

SystemError::SystemError(const std::wstring& operation, DWORD code)
    : CodedError(operation + L" failed: " + SystemMessage(code), code) {}

HResultError::HResultError(const std::wstring& operation, HRESULT code)
    : CodedError(operation + L" failed: " + SystemMessage(static_cast<DWORD>(code)), code) {}

std::wstring ErrorBoxText(const std::exception& error) {
    std::wstring text;
    if (auto* own = dynamic_cast<const core::Error*>(&error)) {
        text = own->message();
    } else {
        const char* narrow = error.what();
        int length = ::MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
        // At least one zero element keeps the text terminated even when the conversion fails.
        std::vector<wchar_t> buffer(length > 0 ? length : 1, L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, narrow, -1, buffer.data(), length);
        text = buffer.data();
    }
    if (!text.empty() && text.back() > L'.') text += L'.';
    return text;
}

void ShowApplicationError(const std::exception& error) {
    // Where the user is: over the window whose handler failed, else the main window.
    HWND over = ::GetActiveWindow();
    // A hidden main window is no better, so the box then has no owner.
    if (!over || !::IsWindowVisible(over)) over = MainWindow() && ::IsWindowVisible(MainWindow()) ? MainWindow() : nullptr;
    ShowMessageBoxOver(over, ErrorBoxText(error), ApplicationTitle, MB_OK | MB_ICONERROR);
}

}  // namespace win
