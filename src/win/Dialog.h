#pragma once
// A modal window of our own: created when needed, shown over its owner with
// the owner disabled, and gone when its loop returns. Keyboard handling is the
// dialog manager's: Tab moves the focus, Enter presses the default button
// (DM_GETDEFID), Esc sends IDCANCEL.

#include "win/Window.h"

namespace win {

// Posted to a window after its activation so that work done "on activation"
// runs outside WM_ACTIVATE.
inline constexpr UINT WM_APP_ACTIVATED = WM_APP + 100;

class Dialog : public Window {
public:
    // Runs the modal loop; returns the value given to endModal (IDCANCEL when
    // closed by the frame).
    int showModal(HWND owner);
    void endModal(int result);
    bool isModalRunning() const noexcept { return running_; }

protected:
    // Creates the (hidden) window; called by showModal.
    virtual void createDialog(HWND owner) = 0;
    // The activation handler: once per showing.
    virtual void FormActivate() {}
    // The id of the default button (Enter); 0 for none.
    virtual int defaultButtonId() const { return IDOK; }

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND lastFocus_ = nullptr;
    bool running_ = false;
    bool activated_ = false;
    int result_ = IDCANCEL;
};

// Keeps the keyboard focus on a control across deactivation, as dialogs do.
// Call from WM_ACTIVATE; returns true when it handled the focus.
bool KeepControlFocus(HWND window, WPARAM activateState, HWND& lastFocus);

// Pumps one message for a top-level window: accelerators and dialog keys first.
bool PumpMessage(MSG& msg, HWND dialogWindow, HWND acceleratorWindow = nullptr, HACCEL accelerators = nullptr);

}  // namespace win
