#pragma once
// A tooltip that shows one control's whole text when the pointer rests on
// it: the common controls' tooltip window, owned here.

#include <windows.h>

#include <string>

#include "win/UniqueHandle.h"

namespace win {

class ToolTip {
public:
    // Makes the tooltip for `tool`, a child control of `owner`. A static
    // control needs SS_NOTIFY to see the pointer.
    void attach(HWND owner, HWND tool);
    HWND handle() const noexcept { return window_.get(); }

    void setText(const std::wstring& text);
    // Longer texts wrap at this width in pixels.
    void setWidth(int pixels);

private:
    UniqueWindow window_;
    HWND owner_ = nullptr;
    HWND tool_ = nullptr;
};

}  // namespace win
