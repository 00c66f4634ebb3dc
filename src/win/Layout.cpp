/*
 * Turns 96-DPI design measures into pixels and sizes, places and centers windows and their
 * controls with them. AnchorLayout::apply works on a list of rectangles first: it scales and
 * anchors them, widens labels by what TextFitWidth measures, and only then moves the controls. The
 * text is measured in the font a control has at that moment, so fonts have to be set before the
 * layout is applied.
 */
#include "win/Layout.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "win/Controls.h"
#include "win/Result.h"

namespace win {

// Falls back from the window's DPI to the screen's and then to 96, so the result is never 0, even
// for a null window.
int DpiOf(HWND hwnd) {
    UINT dpi = hwnd ? ::GetDpiForWindow(hwnd) : 0;
    if (dpi == 0) {
        WindowDC screen(nullptr);
        if (screen) dpi = static_cast<UINT>(::GetDeviceCaps(screen.get(), LOGPIXELSY));
    }
    return dpi ? static_cast<int>(dpi) : 96;
}

UniqueFont CreateUiFont(int dpi, int points, bool bold) {
    LOGFONTW font{};
    // A negative height asks for the height of the characters without the leading above them; 9
    // points at 144 DPI give -18.
    font.lfHeight = -::MulDiv(points, dpi, 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcscpy_s(font.lfFaceName, L"Segoe UI");
    return UniqueFont(::CreateFontIndirectW(&font));
}

void SetFont(HWND control, HFONT font) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

static bool isRightAlignedLabel(HWND control) {
    wchar_t className[16] = {};
    ::GetClassNameW(control, className, 16);
    // The static types are numbers, not flags: SS_ICON is 3 and shares a bit with SS_RIGHT, which
    // is 2, so the whole masked field is compared.
    return _wcsicmp(className, WC_STATICW) == 0 && (::GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_RIGHT;
}

void AnchorLayout::add(HWND control, DesignRect rect, unsigned anchors, bool fitText) {
    items_.push_back({control, rect, anchors, fitText});
}

void AnchorLayout::apply(int clientWidth, int clientHeight, int dpi) const {
    if (items_.empty()) return;
    // Growth is counted from the scaled design: 400 designed pixels at 144 DPI are 600, so a
    // client width of 660 grows by 60. It is negative when the client area is smaller than
    // designed.
    const int growX = clientWidth - Scale(designWidth_, dpi);
    const int growY = clientHeight - Scale(designHeight_, dpi);
    std::vector<RECT> places;
    places.reserve(items_.size());
    for (const Item& item : items_) {
        int x = Scale(item.rect.x, dpi);
        int y = Scale(item.rect.y, dpi);
        int width = Scale(item.rect.width, dpi);
        int height = Scale(item.rect.height, dpi);
        // Anchored on both sides a control stretches, on the right alone it moves, and otherwise
        // it stays; the bottom edge below follows the same rule.
        if (item.anchors & AnchorRight) {
            if (item.anchors & AnchorLeft) width += growX;
            else x += growX;
        }
        if (item.anchors & AnchorBottom) {
            if (item.anchors & AnchorTop) height += growY;
            else y += growY;
        }
        places.push_back({x, y, x + width, y + height});
    }
    // Text wider than its label: the label grows to the right, and what stands
    // in its way on the same row moves along.
    const int gap = Scale(3, dpi);
    // Labels are fitted in the order they were added, and places changes on the way, so a later
    // label starts from where an earlier one pushed it.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].fitText) continue;
        RECT& fitted = places[i];
        const int needed = TextFitWidth(items_[i].control, dpi);
        if (needed <= fitted.right - fitted.left) continue;
        if (isRightAlignedLabel(items_[i].control)) {
            // The left edge stops at 0, and the right edge then gives way so that the text still
            // fits: a label from 20 to 80 that needs 100 ends up from 0 to 100.
            fitted.left = std::max<LONG>(0, fitted.left - (needed - (fitted.right - fitted.left)));
            fitted.right = fitted.left + needed;
            continue;
        }
        const int oldRight = fitted.right;
        fitted.right = fitted.left + needed;
        for (std::size_t j = 0; j < items_.size(); ++j) {
            RECT& other = places[j];
            // Only controls that start at or beyond the label's old right edge and share part of
            // its height are in the way.
            if (j == i || other.left < oldRight || other.top >= fitted.bottom || other.bottom <= fitted.top) continue;
            // With a gap of 3, a label from 10 to 60 that needs 80 now ends at 90: a control at 70
            // shifts by 23 to 93, while one at 100 gets -7 and stays.
            const int shift = fitted.right + gap - other.left;
            if (shift <= 0) continue;
            other.left += shift;
            const unsigned both = AnchorLeft | AnchorRight;
            // A control anchored on both sides gets narrower instead of moving. Its left edge may
            // even pass its right one, which is why negative sizes become 0 below.
            if ((items_[j].anchors & both) != both) other.right += shift;
        }
    }
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(items_.size()));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const RECT& place = places[i];
        const int width = place.right > place.left ? place.right - place.left : 0;
        const int height = place.bottom > place.top ? place.bottom - place.top : 0;
        // DeferWindowPos may return a different handle, so batch is taken anew each time; once it
        // is null, the controls still to come are placed directly.
        if (batch)
            batch = ::DeferWindowPos(batch, items_[i].control, nullptr, place.left, place.top, width, height,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        else
            ::SetWindowPos(items_[i].control, nullptr, place.left, place.top, width, height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch) ::EndDeferWindowPos(batch);
}

// The class and the type bits of the style decide whether the control is one that can be measured.
// A result of 0, also given for empty text, makes apply leave the width alone.
int TextFitWidth(HWND control, int dpi) {
    wchar_t className[16] = {};
    ::GetClassNameW(control, className, 16);
    const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
    int extra = 0;
    UINT format = DT_CALCRECT | DT_SINGLELINE;
    if (_wcsicmp(className, WC_STATICW) == 0) {
        const LONG_PTR type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
            return 0;
        // Without this, an "&" that the label shows as a character would be measured as a mnemonic
        // mark, and the width would come out too small.
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    } else if (_wcsicmp(className, WC_BUTTONW) == 0) {
        const LONG_PTR type = style & BS_TYPEMASK;
        if (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_3STATE && type != BS_AUTO3STATE &&
            type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)
            return 0;
        // The box, and the space the button leaves between it and the text.
        extra = ::GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi)) + Scale(6, dpi);
    } else {
        return 0;
    }
    const std::wstring text = WindowText(control);
    if (text.empty()) return 0;
    WindowDC dc(control);
    // DrawTextW measures with the font selected into the device context, which is not the
    // control's own until it is put there.
    SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT bounds{};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &bounds, format);
    return bounds.right - bounds.left + extra + 1;
}

// The icon holds an image for each size the system asks for; this picks it.
static HICON loadAppIconImage(int resourceId, int size, UINT flags) {
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size, size, flags));
}

UniqueIcon LoadAppIcon(int resourceId, int size) { return UniqueIcon(loadAppIconImage(resourceId, size, 0)); }

HICON SharedAppIcon(int resourceId, int size) { return loadAppIconImage(resourceId, size, LR_SHARED); }

SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi) {
    RECT rect{0, 0, Scale(clientWidth, dpi), Scale(clientHeight, dpi)};
    if (!::AdjustWindowRectExForDpi(&rect, style, menu, exStyle, static_cast<UINT>(dpi)))
        ::AdjustWindowRectEx(&rect, style, menu, exStyle);
    // The frame pushes left and top below zero, so the size is the difference of the edges, not
    // right and bottom alone.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE OuterSize(DesignSize size, DWORD style, DWORD exStyle, bool menu, int dpi) {
    if (size.outer) return {Scale(size.width, dpi), Scale(size.height, dpi)};
    return WindowSizeForClient(size.width, size.height, style, exStyle, menu, dpi);
}

void KeepMinimumSize(LPARAM minMaxInfo, SIZE outer) {
    reinterpret_cast<MINMAXINFO*>(minMaxInfo)->ptMinTrackSize = {outer.cx, outer.cy};
}

void CenterOver(HWND window, HWND over) {
    RECT self{};
    ::GetWindowRect(window, &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    RECT area{};
    // A minimized window's rectangle lies far off the screen, so centering on it would be useless;
    // the primary screen stands in.
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) {
        ::GetWindowRect(over, &area);
    } else {
        area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    HMONITOR monitor = over ? ::MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST)
                            : ::MonitorFromPoint({x, y}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{sizeof(info)};
    if (::GetMonitorInfoW(monitor, &info)) {
        // Centering gives a position left of or above the area when the window is larger than it.
        // Only these two edges are corrected, so a large window may still reach past the right and
        // bottom.
        if (x < info.rcWork.left) x = info.rcWork.left;
        if (y < info.rcWork.top) y = info.rcWork.top;
    }
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ApplySuggestedRect(HWND window, LPARAM suggestedRect) {
    const RECT* suggested = reinterpret_cast<const RECT*>(suggestedRect);
    ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FollowDpiChange(HWND window, WPARAM wParam, LPARAM suggestedRect, const std::function<void(int dpi)>& applyDpi) {
    // The high word holds the new DPI. The fonts change first because the resize that follows
    // measures text with them.
    applyDpi(HIWORD(wParam));
    ApplySuggestedRect(window, suggestedRect);
}

HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle) {
    // The control starts with no size at 0,0 and shows nothing until it is placed. For a child
    // window the menu argument carries the control's ID.
    HWND control = ::CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleW(nullptr), nullptr);
    ThrowLastErrorIf(!control, [&] { return std::wstring(L"Creating a ") + className + L" control"; });
    return control;
}

int CheckDpiAfterCreation(HWND window, int expectedDpi, const std::function<SIZE(int dpi)>& outerSizeFor) {
    const int actual = DpiOf(window);
    if (actual != expectedDpi) {
        // A window expected at 96 DPI that stands on a 144-DPI monitor gets the size computed for
        // 144, and its position is kept.
        const SIZE size = outerSizeFor(actual);
        ::SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return actual;
}

}  // namespace win
