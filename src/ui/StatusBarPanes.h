#pragma once
// The main window's status bar: the copyright pane (a click opens the
// maker's home page), the program's version, and an empty spacer before the
// size grip.

#include <windows.h>

#include <string>

namespace ui {

// Height of the bar at 96 DPI.
inline constexpr int StatusBarDesignHeight = 22;

class StatusBarPanes {
public:
    void attach(HWND statusBar) noexcept { bar_ = statusBar; }
    HWND handle() const noexcept { return bar_; }

    // The FileVersion of this executable; empty when unavailable.
    void setVersion(std::wstring version) { version_ = std::move(version); }
    void setMinimumHeight(int dpi);
    // The version pane is as wide as its text in `font`; the copyright pane
    // takes the rest of the window's width.
    void place(int clientWidth, HFONT font, int dpi);
    // Pane texts stay when the panes are placed again, so they are set once.
    void showTexts();
    // A click on the copyright pane, from the bar's WM_NOTIFY.
    bool isCopyrightClick(const NMHDR& header) const noexcept;

private:
    std::wstring versionCaption() const { return L"V" + version_; }

    HWND bar_ = nullptr;
    std::wstring version_;
};

}  // namespace ui
