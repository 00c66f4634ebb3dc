#pragma once
// Controls are described in 96-DPI pixels, as designed; everything on screen
// is scaled to the window's DPI. Anchors say which edges follow the parent
// when it is resized.

#include <windows.h>

#include <functional>
#include <vector>

#include "win/UniqueHandle.h"

namespace win {

int DpiOf(HWND hwnd);
inline int Scale(int designPixels, int dpi) { return ::MulDiv(designPixels, dpi, 96); }

// "Segoe UI" at the given point size for the DPI (bold when asked).
UniqueFont CreateUiFont(int dpi, int points = 9, bool bold = false);
void SetFont(HWND control, HFONT font);

enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorLeft | AnchorTop,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

struct DesignRect {
    int x, y, width, height;
};

// The button bar along a dialog's bottom edge: push buttons of one height,
// centered in the bar, standing right-aligned with the same spacing between
// them and from the window's edge.
inline constexpr int ButtonBarHeight = 36;
inline constexpr int ButtonBarSpacing = 8;
inline constexpr int ButtonWidth = 75;
inline constexpr int ButtonHeight = 25;

// A button in the bar whose top is barTop, its right edge at `right`.
constexpr DesignRect ButtonBarButton(int barTop, int right, int width = ButtonWidth) {
    return {right - width, barTop + (ButtonBarHeight - ButtonHeight) / 2, width, ButtonHeight};
}
// The button left of another in the bar.
constexpr DesignRect ButtonLeftOf(const DesignRect& button, int width = ButtonWidth) {
    return {button.x - ButtonBarSpacing - width, button.y, width, ButtonHeight};
}

// A window's designed size: of its client area, or of the whole window.
struct DesignSize {
    int width, height;
    bool outer = false;
};

class AnchorLayout {
public:
    // designClientWidth/Height: the parent's client size at design time (96 DPI).
    AnchorLayout(int designClientWidth, int designClientHeight)
        : designWidth_(designClientWidth), designHeight_(designClientHeight) {}

    // fitText: a label or check box is made at least as wide as its text
    // needs (TextFitWidth); a control that would then overlap it on its right
    // moves right by as much, keeping its right edge when anchored on both sides.
    // A right-aligned label keeps its right edge instead and grows to the left
    // (as far as the window's edge): it stands against what it names.
    void add(HWND control, DesignRect rect, unsigned anchors, bool fitText = false);
    // Places every control for the parent's client size (in pixels at dpi).
    void apply(int clientWidth, int clientHeight, int dpi) const;

private:
    struct Item {
        HWND control;
        DesignRect rect;
        unsigned anchors;
        bool fitText;
    };
    int designWidth_;
    int designHeight_;
    std::vector<Item> items_;
};

// The width a label, check box or radio button needs to show its text on one
// line in its own font (the box and its gap included); 0 for other controls.
int TextFitWidth(HWND control, int dpi);

// The program's icon resource at a size in pixels, from its nearest image.
UniqueIcon LoadAppIcon(int resourceId, int size);
// The same image, loaded once per process and never destroyed: for window
// classes, which keep their icons as long as they exist. Only for the sizes
// the system asks for (its icon metrics).
HICON SharedAppIcon(int resourceId, int size);

// Outer window size for a wanted client size, at the window's DPI.
SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi);
// Outer window size for a designed size, at the window's DPI.
SIZE OuterSize(DesignSize size, DWORD style, DWORD exStyle, bool menu, int dpi);

// WM_GETMINMAXINFO: the window is never made smaller than this outer size.
void KeepMinimumSize(LPARAM minMaxInfo, SIZE outer);

// Centers a top-level window over another (or over the screen), then moves it
// right or down as needed so that its top-left corner lies in the work area
// of that window's monitor.
void CenterOver(HWND window, HWND over);

// WM_DPICHANGED: moves the window to the rectangle the system suggests (lParam).
void ApplySuggestedRect(HWND window, LPARAM suggestedRect);
// WM_DPICHANGED handled the one way: the window's own per-DPI work (fonts,
// item heights) for the new DPI, then the suggested rectangle, which lays the
// controls out again.
void FollowDpiChange(HWND window, WPARAM wParam, LPARAM suggestedRect, const std::function<void(int dpi)>& applyDpi);

HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                   DWORD exStyle = 0);

// Every window is created at the DPI it expects (its owner's, or the
// system's), sized for it; once it exists it may stand on a monitor with
// another scale. Returns the window's own DPI, and when that differs from the
// expected one, first gives the window the outer size it has at that DPI.
int CheckDpiAfterCreation(HWND window, int expectedDpi, const std::function<SIZE(int dpi)>& outerSizeFor);

}  // namespace win
