#pragma once
// A top-level or child window bound to its C++ object once: the object comes
// in as the create parameter, is kept in the window data, and every message is
// forwarded to it. An exception never crosses into the system: it ends in the
// application's error box, and the program goes on. One raised while painting
// or drawing an item is shown just after, from a message posted to the window.

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace win {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND hwnd() const noexcept { return hwnd_; }

protected:
    // Registers a class whose procedure forwards to the bound object. The
    // icons must live as long as the process (shared ones do).
    static void registerClass(const wchar_t* className, HICON icon = nullptr, HICON smallIcon = nullptr,
                              HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

    HWND createWindow(const wchar_t* className, const std::wstring& caption, DWORD style,
                      DWORD exStyle, int x, int y, int width, int height, HWND owner,
                      HMENU menu = nullptr);

    // Default: the system's handling.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProcW(hwnd_, message, wParam, lParam);
    }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    std::vector<std::exception_ptr> deferredErrors_;  // from drawing, shown once it has returned
};

}  // namespace win
