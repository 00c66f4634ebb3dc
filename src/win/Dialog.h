#pragma once
// A modal window of our own: created when needed, shown over its owner with
// the owner disabled, and gone when its loop returns. Keyboard handling is the
// dialog manager's: Tab moves the focus, Enter presses the default button
// (DM_GETDEFID), Esc sends IDCANCEL. What it shares with the main window (the
// frame, font, layout, DPI and command dispatch) is FramedWindow's; a dialog
// adds the modal loop, and closing by the frame ends it as Cancel does.

#include "win/FramedWindow.h"

namespace win {

class Dialog : public FramedWindow {
public:
    // Runs the modal loop; returns the value given to endModal (IDCANCEL when
    // closed by the frame).
    int showModal(HWND owner);
    void endModal(int result);

protected:
    // The window the dialog opens centered over.
    virtual HWND centerOver(HWND owner) const { return owner; }

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createDialog(HWND owner);

    bool running_ = false;
    int result_ = IDCANCEL;
};

// Pumps one message for a top-level window: accelerators and dialog keys first.
void PumpMessage(MSG& msg, HWND dialogWindow, HWND acceleratorWindow = nullptr, HACCEL accelerators = nullptr);

}  // namespace win
