#pragma once
// A top-level window of ours with controls: the main window and every dialog.
// The base does what they all do alike: creates the frame at its owner's DPI
// (the system's when it has none) and sizes it again when it lands on a
// monitor of another scale, gives the controls the per-DPI font, lays them
// out with its AnchorLayout, follows WM_DPICHANGED and resizing, keeps the
// smallest size, runs the activation handler once per showing with the focus
// kept and the default button found, and hands WM_COMMAND to onCommand. A
// window describes its frame, creates its controls, and keeps only the
// handlers that are its own.

#include <optional>

#include "win/DialogActivation.h"
#include "win/Layout.h"
#include "win/UniqueHandle.h"
#include "win/Window.h"

namespace win {

// What a window's frame is, at 96 DPI.
struct Frame {
    const wchar_t* className;
    const wchar_t* caption;
    DWORD style;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The designed size: of the client area, or of the whole window (outer).
    DesignSize size;
    // The smallest size the user may shrink a resizable frame to; none for a fixed one.
    std::optional<DesignSize> minimum = std::nullopt;
    // The class's icons; they must live as long as the process (shared ones do).
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
};

class FramedWindow : public Window {
public:
    FramedWindow();

protected:
    // Makes the window (hidden) over `owner`, with the menu bar if one is
    // given (the window destroys it with itself), then its controls, placed
    // and in the font for the window's DPI.
    void createFrame(HWND owner, UniqueMenu menuBar = {});

    // The frame's description, asked for once at creation.
    virtual Frame frame() const = 0;
    // Right after the window exists, before it is sized for its own DPI and
    // gets its controls: for what must know the window from the start.
    virtual void frameCreated() {}
    // Creates the controls in the new (hidden) window and adds them to layout().
    virtual void createControls() = 0;
    // The creation handler: after the controls are in place, before the window shows.
    virtual void FormCreate() {}
    // The activation handler: once per showing.
    virtual void FormActivate() {}
    // A WM_COMMAND from a control (its handle), a menu or an accelerator
    // (null). From a button it is always a click: the other notices a button
    // sends (focus, a double click) stop before it.
    virtual void onCommand(int /*id*/, int /*notification*/, HWND /*control*/) {}
    // The window's own per-DPI work, after the font is set and before the
    // controls are placed (other fonts, item heights, icons).
    virtual void onDpiChanged(int /*dpi*/) {}
    // Places the controls for the client area; by default the anchor layout.
    virtual void layoutControls();
    // Whether a new client size (WM_SIZE) needs the controls placed again.
    virtual bool wantsLayout(WPARAM sizeType, int /*width*/, int /*height*/) const {
        return sizeType != SIZE_MINIMIZED;
    }
    // Whether WM_DPICHANGED is followed now.
    virtual bool followsDpiChange() const { return true; }
    // The id of the default button (Enter); 0 for none.
    virtual int defaultButtonId() const { return IDOK; }

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Fonts and places for a DPI: at creation and when the window moves to a
    // monitor with another scale.
    void applyDpi(int dpi);

    int dpi() const noexcept { return dpi_; }
    HFONT font() const noexcept { return font_.get(); }
    AnchorLayout& layout() noexcept { return layout_; }
    DialogActivation& activation() noexcept { return activation_; }

private:
    DialogActivation activation_;
    Frame frame_{};
    bool menuBar_ = false;
    AnchorLayout layout_{0, 0};
    int dpi_ = 96;
    UniqueFont font_;
};

}  // namespace win
