#include "win/Dialog.h"

#include "win/DialogKeys.h"

namespace win {

bool PumpMessage(MSG& msg, HWND dialogWindow, HWND acceleratorWindow, HACCEL accelerators) {
    if (accelerators && acceleratorWindow && ::TranslateAcceleratorW(acceleratorWindow, accelerators, &msg))
        return true;
    if (!dialogWindow || !::IsDialogMessageW(dialogWindow, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The dialog manager moves the focus without telling a plain window.
    if (dialogWindow && ::IsWindow(dialogWindow)) FollowFocus(dialogWindow);
    return true;
}

bool KeepControlFocus(HWND window, WPARAM activateState, HWND& lastFocus) {
    if (LOWORD(activateState) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus)) lastFocus = focus;
        return false;
    }
    if (::IsIconic(window)) return false;
    HWND target = lastFocus && ::IsWindow(lastFocus) && ::IsWindowEnabled(lastFocus) ? lastFocus
                                                                                     : ::GetNextDlgTabItem(window, nullptr, FALSE);
    if (!target) return false;
    ::SetFocus(target);
    return true;
}

int Dialog::showModal(HWND owner) {
    createDialog(owner);
    HWND self = hwnd();
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    running_ = true;
    activated_ = false;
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
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !activated_) {
            activated_ = true;
            ::PostMessageW(hwnd(), WM_APP_ACTIVATED, 0, 0);
        }
        if (KeepControlFocus(hwnd(), wParam, lastFocus_)) return 0;
        break;
    case WM_APP_ACTIVATED:
        FormActivate();
        return 0;
    case DM_GETDEFID:
        if (int id = defaultButtonId()) return MAKELRESULT(id, DC_HASDEFID);
        return 0;
    case WM_NEXTDLGCTL:
        MoveDialogFocus(hwnd(), wParam, lParam);
        return 0;
    case WM_CLOSE:
        endModal(IDCANCEL);
        return 0;
    }
    return Window::handleMessage(message, wParam, lParam);
}

}  // namespace win
