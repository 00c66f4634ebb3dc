/*
 * Ties the system's window procedure to C++ objects. A class has to be registered before a window
 * of it is created; during creation the object's pointer moves from the create parameter into the
 * window's user data, where each later message finds it. Messages then go to the virtual handler,
 * and what it throws is shown at once or, for drawing, queued on the object until a posted message
 * arrives.
 */
#include "win/Window.h"

#include "win/ErrorBox.h"
#include "win/Result.h"

#include <stdexcept>
#include <utility>

namespace win {
namespace {

// Painting and drawing an item: an error box opened from inside them would
// stand over a window half drawn, and a paint left unfinished is asked for
// again and again. Their errors are shown once the message has returned.
bool isDrawing(UINT message) { return message == WM_PAINT || message == WM_ERASEBKGND || message == WM_DRAWITEM; }

// Posted to a window whose drawing failed: shows the errors it kept.
UINT deferredErrorMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Quorvane.Kestomar.DeferredError");
    return message;
}

void showError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        ShowApplicationError(caught);
    } catch (...) {
        ShowApplicationError(std::runtime_error("Unexpected error"));
    }
}

}  // namespace

Window::~Window() {
    // Unbinding first keeps the messages sent by DestroyWindow from reaching an object whose
    // derived part is already gone.
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

void Window::registerClass(const wchar_t* className, HICON icon, HICON smallIcon, HBRUSH background) {
    WNDCLASSEXW wc{};
    // A repeated call changes nothing: the class keeps the icons and background it was first
    // registered with.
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
    ThrowLastErrorIf(!::RegisterClassExW(&wc), L"RegisterClassEx");
}

HWND Window::createWindow(const wchar_t* className, const std::wstring& caption, DWORD style,
                          DWORD exStyle, int x, int y, int width, int height, HWND owner,
                          HMENU menu) {
    // WM_NCCREATE sets hwnd_ before this call returns, so a handler can already use it during
    // WM_CREATE.
    HWND hwnd = ::CreateWindowExW(exStyle, className, caption.c_str(), style, x, y, width, height,
                                  owner, menu, ::GetModuleHandleW(nullptr), this);
    ThrowLastErrorIf(!hwnd, L"CreateWindowEx");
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
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE has bound an object.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);

    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        LRESULT result = ::DefWindowProcW(hwnd, message, wParam, lParam);
        // The destructor now finds null and does not destroy the window a second time.
        self->hwnd_ = nullptr;
        return result;
    }
    if (message != 0 && message == deferredErrorMessage()) {
        // The list is emptied before showing, so an error added meanwhile counts as the first
        // again and posts its own message.
        for (const std::exception_ptr& error : std::exchange(self->deferredErrors_, {})) showError(error);
        return 0;
    }
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        if (isDrawing(message)) {
            // The paint is over as far as the system is concerned.
            if (message == WM_PAINT) ::ValidateRect(hwnd, nullptr);
            self->deferredErrors_.push_back(std::current_exception());
            // Only the first kept error posts: if two paints fail before the message arrives, one
            // message shows both. If posting fails, the error is shown here.
            if (self->deferredErrors_.size() == 1 && !::PostMessageW(hwnd, deferredErrorMessage(), 0, 0))
                showError(std::exchange(self->deferredErrors_, {}).front());
        } else {
            showError(std::current_exception());
        }
    }
    // After an exception the answer is 0, which for WM_CREATE lets creation continue.
    return 0;
}

}  // namespace win
