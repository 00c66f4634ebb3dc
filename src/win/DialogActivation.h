#pragma once
// The activation and default-button handling that every window of ours with
// controls shares with the system's dialogs, the modal dialogs and the main
// window alike: the activation handler runs once per showing, after
// WM_ACTIVATE has returned; the focus comes back to the control that had it;
// Enter finds the default button (DM_GETDEFID); WM_NEXTDLGCTL moves the focus.

#include <windows.h>

#include <functional>
#include <optional>

namespace win {

// Keeps the keyboard focus on a control across deactivation, as dialogs do.
// Call from WM_ACTIVATE; returns true when it handled the focus.
bool KeepControlFocus(HWND window, WPARAM activateState, HWND& lastFocus);

class DialogActivation {
public:
    // onActivate: the window's activation handler. defaultButton: the id of
    // the default button, 0 for none; asked each time.
    DialogActivation(std::function<void()> onActivate, std::function<int()> defaultButton)
        : onActivate_(std::move(onActivate)), defaultButton_(std::move(defaultButton)) {}

    // The next activation runs the handler again (a new showing).
    void rearm() noexcept { activated_ = false; }

    // Handles WM_ACTIVATE, WM_APP_ACTIVATED, DM_GETDEFID and WM_NEXTDLGCTL;
    // the result to return, or nothing when the window's own handling goes on.
    std::optional<LRESULT> handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::function<void()> onActivate_;
    std::function<int()> defaultButton_;
    HWND lastFocus_ = nullptr;
    bool activated_ = false;
};

}  // namespace win
