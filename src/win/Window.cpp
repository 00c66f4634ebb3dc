#include "win/Window.h"

#include "win/ErrorBox.h"

namespace win {

Window::~Window() {
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

void Window::registerClass(const wchar_t* className, HICON icon, HICON smallIcon, HBRUSH background) {
    WNDCLASSEXW wc{};
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), className, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = &Window::windowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    if (!::RegisterClassExW(&wc)) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"RegisterClassEx", error);
    }
}

HWND Window::createWindow(const wchar_t* className, const std::wstring& caption, DWORD style,
                          DWORD exStyle, int x, int y, int width, int height, HWND owner,
                          HMENU menu) {
    HWND hwnd = ::CreateWindowExW(exStyle, className, caption.c_str(), style, x, y, width, height,
                                  owner, menu, ::GetModuleHandleW(nullptr), this);
    if (!hwnd) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"CreateWindowEx", error);
    }
    return hwnd;
}

LRESULT Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultHandling(message, wParam, lParam);
}

LRESULT CALLBACK Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);

    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        LRESULT result = ::DefWindowProcW(hwnd, message, wParam, lParam);
        self->hwnd_ = nullptr;
        return result;
    }
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    } catch (...) {
        ShowApplicationError(std::runtime_error("Unexpected error"));
    }
    return 0;
}

}  // namespace win
