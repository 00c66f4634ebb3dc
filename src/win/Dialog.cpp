#include "win/Dialog.h"

#include "win/Controls.h"
#include "win/DialogKeys.h"

namespace win {

void PumpMessage(MSG& msg, HWND dialogWindow, HWND acceleratorWindow, HACCEL accelerators) {
    if (accelerators && acceleratorWindow && ::TranslateAcceleratorW(acceleratorWindow, accelerators, &msg))
        return;
    if (!dialogWindow || !::IsDialogMessageW(dialogWindow, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The dialog manager moves the focus without telling a plain window.
    if (dialogWindow && ::IsWindow(dialogWindow)) FollowFocus(dialogWindow);
}

Dialog::Dialog() : activation_([this] { FormActivate(); }, [this] { return defaultButtonId(); }) {}

void Dialog::createDialog(HWND owner) {
    frame_ = frame();
    registerClass(frame_.className);
    dpi_ = DpiOf(owner);
    const auto sizeFor = [this](int dpi) {
        return OuterSize(frame_.size, frame_.style, frame_.exStyle, false, dpi);
    };
    const SIZE size = sizeFor(dpi_);
    createWindow(frame_.className, frame_.caption, frame_.style, frame_.exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                 size.cx, size.cy, owner);
    dpi_ = CheckDpiAfterCreation(hwnd(), dpi_, sizeFor);
    if (!frame_.size.outer) layout_ = AnchorLayout(frame_.size.width, frame_.size.height);
    createControls();
    applyDpi(dpi_);
    FormCreate();
    CenterOver(hwnd(), centreOver(owner));
}

// Fonts and places for a DPI: at creation and when the window moves to a
// monitor with another scale.
void Dialog::applyDpi(int dpi) {
    dpi_ = dpi;
    font_ = CreateUiFont(dpi);
    SetFontOnChildren(hwnd(), font_.get());
    onDpiChanged(dpi);
    layoutControls();
}

void Dialog::layoutControls() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    layout_.apply(client.right, client.bottom, dpi_);
}

int Dialog::showModal(HWND owner) {
    createDialog(owner);
    HWND self = hwnd();
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    running_ = true;
    activation_.rearm();
    result_ = IDCANCEL;
    ::ShowWindow(self, SW_SHOW);
    ::SetForegroundWindow(self);

    MSG msg;
    while (running_) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // let the outer loop end too
            break;
        }
        if (got < 0) break;
        PumpMessage(msg, self);
    }
    running_ = false;
    // Re-enable the owner before the dialog goes, so the owner gets the activation.
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (owner) ::SetActiveWindow(owner);
    ::DestroyWindow(self);
    return result_;
}

void Dialog::endModal(int result) {
    result_ = result;
    running_ = false;
    ::PostMessageW(hwnd(), WM_NULL, 0, 0);  // wake the loop
}

LRESULT Dialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto handled = activation_.handle(hwnd(), message, wParam, lParam)) return *handled;
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) layoutControls();
        return 0;
    case WM_GETMINMAXINFO:
        if (frame_.minimum) KeepMinimumSize(lParam, OuterSize(*frame_.minimum, frame_.style, frame_.exStyle, false, dpi_));
        return 0;
    case WM_DPICHANGED:
        FollowDpiChange(hwnd(), wParam, lParam, [this](int dpi) { applyDpi(dpi); });
        return 0;
    case WM_CLOSE:
        endModal(IDCANCEL);
        return 0;
    }
    return Window::handleMessage(message, wParam, lParam);
}

}  // namespace win
