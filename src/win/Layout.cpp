#include "win/Layout.h"

#include "win/ErrorBox.h"

namespace win {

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

void AnchorLayout::add(HWND control, DesignRect rect, unsigned anchors) {
    items_.push_back({control, rect, anchors});
}

void AnchorLayout::apply(int clientWidth, int clientHeight, int dpi) const {
    if (items_.empty()) return;
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(items_.size()));
    const int growX = clientWidth - Scale(designWidth_, dpi);
    const int growY = clientHeight - Scale(designHeight_, dpi);
    for (const Item& item : items_) {
        int x = Scale(item.rect.x, dpi);
        int y = Scale(item.rect.y, dpi);
        int width = Scale(item.rect.width, dpi);
        int height = Scale(item.rect.height, dpi);
        if (item.anchors & AnchorRight) {
            if (item.anchors & AnchorLeft) width += growX; else x += growX;
        }
        if (item.anchors & AnchorBottom) {
            if (item.anchors & AnchorTop) height += growY; else y += growY;
        }
        if (width < 0) width = 0;
        if (height < 0) height = 0;
        if (batch)
            batch = ::DeferWindowPos(batch, item.control, nullptr, x, y, width, height,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        else
            ::SetWindowPos(item.control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch) ::EndDeferWindowPos(batch);
}

SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi) {
    RECT rect{0, 0, Scale(clientWidth, dpi), Scale(clientHeight, dpi)};
    if (!::AdjustWindowRectExForDpi(&rect, style, menu, exStyle, static_cast<UINT>(dpi)))
        ::AdjustWindowRectEx(&rect, style, menu, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void CenterOver(HWND window, HWND over) {
    RECT self{};
    ::GetWindowRect(window, &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    RECT area{};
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

HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle) {
    HWND control = ::CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     ::GetModuleHandleW(nullptr), nullptr);
    if (!control) {
        const DWORD error = ::GetLastError();
        throw SystemError(std::wstring(L"Creating a ") + className + L" control", error);
    }
    return control;
}

int CheckDpiAfterCreation(HWND window, int expectedDpi, const std::function<SIZE(int dpi)>& outerSizeFor) {
    const int actual = DpiOf(window);
    if (actual != expectedDpi) {
        const SIZE size = outerSizeFor(actual);
        ::SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return actual;
}

}  // namespace win
