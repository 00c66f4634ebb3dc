/*
 * Runs a dialog in a message loop of its own while its owner is disabled. endModal only records
 * the result and stops the loop; showModal then enables the owner and destroys the window.
 */
#include "win/Dialog.h"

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

void Dialog::createDialog(HWND owner) {
    createFrame(owner);
    FormCreate();
    CenterOver(hwnd(), centerOver(owner));
}

int Dialog::showModal(HWND owner) {
    createDialog(owner);
    HWND self = hwnd();
    // An owner that was already disabled stays so afterwards.
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    running_ = true;
    activation().rearm();
    // The answer when the loop ends without endModal, on WM_QUIT or a GetMessageW error.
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

// GetMessageW blocks until something arrives, so clearing the flag needs a posted message for the
// loop to notice.
void Dialog::endModal(int result) {
    result_ = result;
    running_ = false;
    ::PostMessageW(hwnd(), WM_NULL, 0, 0);  // wake the loop
}

LRESULT Dialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        endModal(IDCANCEL);
        // Skipping the base handler keeps the window alive until showModal has enabled the owner
        // again.
        return 0;
    }
    return FramedWindow::handleMessage(message, wParam, lParam);
}

}  // namespace win
