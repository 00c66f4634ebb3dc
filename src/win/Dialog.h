#pragma once
// A modal window of our own: created when needed, shown over its owner with
// the owner disabled, and gone when its loop returns. Keyboard handling is the
// dialog manager's: Tab moves the focus, Enter presses the default button
// (DM_GETDEFID), Esc sends IDCANCEL.

#include "win/DialogActivation.h"
#include "win/Window.h"

namespace win {

class Dialog : public Window {
public:
    Dialog();

    // Runs the modal loop; returns the value given to endModal (IDCANCEL when
    // closed by the frame).
    int showModal(HWND owner);
    void endModal(int result);

protected:
    // Creates the (hidden) window; called by showModal.
    virtual void createDialog(HWND owner) = 0;
    // The activation handler: once per showing.
    virtual void FormActivate() {}
    // The id of the default button (Enter); 0 for none.
    virtual int defaultButtonId() const { return IDOK; }

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DialogActivation activation_;
    bool running_ = false;
    int result_ = IDCANCEL;
};

// Pumps one message for a top-level window: accelerators and dialog keys first.
void PumpMessage(MSG& msg, HWND dialogWindow, HWND acceleratorWindow = nullptr, HACCEL accelerators = nullptr);

}  // namespace win
