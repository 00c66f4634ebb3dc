#pragma once
// A modal window of our own: created when needed, shown over its owner with
// the owner disabled, and gone when its loop returns. Keyboard handling is the
// dialog manager's: Tab moves the focus, Enter presses the default button
// (DM_GETDEFID), Esc sends IDCANCEL.
//
// The base does what every dialog does alike: creates the frame at its owner's
// DPI (and sizes it again when it lands on a monitor of another scale), gives
// the controls the per-DPI font, lays them out with its AnchorLayout, follows
// WM_DPICHANGED and resizing, keeps the smallest size, and hands WM_COMMAND to
// onCommand. A dialog describes its frame, creates its controls, and keeps
// only the handlers that are its own.

#include <optional>

#include "win/DialogActivation.h"
#include "win/Layout.h"
#include "win/UniqueHandle.h"
#include "win/Window.h"

namespace win {

// What a dialog's frame is, at 96 DPI.
struct DialogFrame {
    const wchar_t* className;
    const wchar_t* caption;
    DWORD style;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The designed size: of the client area, or of the whole window (outer).
    DesignSize size;
    // The smallest size the user may shrink a resizable frame to; none for a fixed one.
    std::optional<DesignSize> minimum = std::nullopt;
};

class Dialog : public Window {
public:
    Dialog();

    // Runs the modal loop; returns the value given to endModal (IDCANCEL when
    // closed by the frame).
    int showModal(HWND owner);
    void endModal(int result);

protected:
    // The frame's description, asked for once at creation.
    virtual DialogFrame frame() const = 0;
    // Creates the controls in the new (hidden) window and adds them to layout().
    virtual void createControls() = 0;
    // The creation handler: after the controls are in place, before the window shows.
    virtual void FormCreate() {}
    // The activation handler: once per showing.
    virtual void FormActivate() {}
    // A WM_COMMAND from a control, a menu or the dialog keys.
    virtual void onCommand(int /*id*/, int /*notification*/) {}
    // The dialog's own per-DPI work, after the font is set and before the
    // controls are placed (other fonts, item heights).
    virtual void onDpiChanged(int /*dpi*/) {}
    // Places the controls for the client area; by default the anchor layout.
    virtual void layoutControls();
    // The window the dialog opens centred over.
    virtual HWND centreOver(HWND owner) const { return owner; }
    // The id of the default button (Enter); 0 for none.
    virtual int defaultButtonId() const { return IDOK; }

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int dpi() const noexcept { return dpi_; }
    HFONT font() const noexcept { return font_.get(); }
    AnchorLayout& layout() noexcept { return layout_; }

private:
    void createDialog(HWND owner);
    void applyDpi(int dpi);

    DialogActivation activation_;
    DialogFrame frame_{};
    AnchorLayout layout_{0, 0};
    int dpi_ = 96;
    UniqueFont font_;
    bool running_ = false;
    int result_ = IDCANCEL;
};

// Pumps one message for a top-level window: accelerators and dialog keys first.
void PumpMessage(MSG& msg, HWND dialogWindow, HWND acceleratorWindow = nullptr, HACCEL accelerators = nullptr);

}  // namespace win
