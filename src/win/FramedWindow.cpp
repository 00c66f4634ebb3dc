/*
 * Builds a top-level window in a fixed order, then answers its messages. createFrame stores the
 * frame description, creates the window at the owner's DPI, settles the real DPI, and only then
 * makes the controls and calls applyDpi for font and places. Later size and DPI messages reach the
 * same layoutControls and applyDpi through handleMessage.
 */
#include "win/FramedWindow.h"

#include <commctrl.h>

#include <iterator>

#include "win/Controls.h"

namespace win {
namespace {

// A notice from a button that is no click. Asked only for a notice that is
// not BN_CLICKED's: a click costs no look at the control.
bool IsButtonNotice(WORD notification, HWND control) {
    // Menus and accelerators give no control handle, so their commands pass.
    if (!control || notification == BN_CLICKED) return false;
    // A longer class name is cut to 15 characters, which still cannot equal "Button".
    wchar_t className[16] = {};
    return ::GetClassNameW(control, className, static_cast<int>(std::size(className))) > 0 &&
           ::CompareStringOrdinal(className, -1, WC_BUTTONW, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

FramedWindow::FramedWindow() : activation_([this] { FormActivate(); }, [this] { return defaultButtonId(); }) {}

void FramedWindow::createFrame(HWND owner, UniqueMenu menuBar) {
    frame_ = frame();
    menuBar_ = static_cast<bool>(menuBar);
    registerClass(frame_.className, frame_.icon, frame_.smallIcon);
    dpi_ = DpiOf(owner);
    const auto sizeFor = [this](int dpi) {
        return OuterSize(frame_.size, frame_.style, frame_.exStyle, menuBar_, dpi);
    };
    const SIZE size = sizeFor(dpi_);
    createWindow(frame_.className, frame_.caption, frame_.style, frame_.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                 size.cx, size.cy, owner, menuBar.get());
    // Given up only once the window exists: if createWindow throws, menuBar still destroys the
    // menu.
    menuBar.release();  // the window destroys it with itself
    frameCreated();
    dpi_ = CheckDpiAfterCreation(hwnd(), dpi_, sizeFor);
    // Must come before createControls: replacing the layout afterwards would drop the controls
    // added to it.
    if (!frame_.size.outer) layout_ = AnchorLayout(frame_.size.width, frame_.size.height);
    createControls();
    applyDpi(dpi_);
}

void FramedWindow::applyDpi(int dpi) {
    dpi_ = dpi;
    font_ = CreateUiFont(dpi);
    SetFontOnChildren(hwnd(), font_.get());
    onDpiChanged(dpi);
    layoutControls();
}

void FramedWindow::layoutControls() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    layout_.apply(client.right, client.bottom, dpi_);
}

LRESULT FramedWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto handled = activation_.handle(hwnd(), message, wParam, lParam)) return *handled;
    switch (message) {
    case WM_COMMAND:
        if (!IsButtonNotice(HIWORD(wParam), reinterpret_cast<HWND>(lParam)))
            onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SIZE:
        if (wantsLayout(wParam, LOWORD(lParam), HIWORD(lParam))) layoutControls();
        return 0;
    case WM_GETMINMAXINFO:
        // Computed anew for each request, so the minimum follows dpi_.
        if (frame_.minimum)
            KeepMinimumSize(lParam, OuterSize(*frame_.minimum, frame_.style, frame_.exStyle, menuBar_, dpi_));
        return 0;
    case WM_DPICHANGED:
        if (followsDpiChange()) FollowDpiChange(hwnd(), wParam, lParam, [this](int dpi) { applyDpi(dpi); });
        return 0;
    }
    return Window::handleMessage(message, wParam, lParam);
}

}  // namespace win
