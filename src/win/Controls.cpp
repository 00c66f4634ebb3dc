/*
 * Small helpers over window and device-context calls; each works on the handle it is given and
 * keeps nothing between calls.
 */
#include "win/Controls.h"

namespace win {

std::wstring WindowText(HWND control) {
    const int length = ::GetWindowTextLengthW(control);
    // One unit more for the terminating null GetWindowTextW writes: a length of 5 gives a buffer
    // of 6.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    // Cuts to the count really copied, which leaves out the null.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

int TextWidth(HDC dc, std::wstring_view text) {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    return static_cast<int>(extent.cx);
}

void SetFontOnChildren(HWND window, HFONT font) {
    // A window not shown yet paints every control when it is: redrawing each
    // one now would only be done again.
    const BOOL redraw = ::IsWindowVisible(window);
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

LRESULT ControlColors(WPARAM dc, int textColor, int backgroundColor) {
    HDC context = reinterpret_cast<HDC>(dc);
    ::SetTextColor(context, ::GetSysColor(textColor));
    ::SetBkColor(context, ::GetSysColor(backgroundColor));
    // The system owns this brush, so the caller must not delete it.
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(backgroundColor));
}

}  // namespace win
