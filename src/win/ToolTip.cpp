#include "win/ToolTip.h"

#include <commctrl.h>

namespace win {
namespace {

TOOLINFOW ToolOf(HWND owner, HWND tool) {
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The tooltip watches the control's own mouse messages.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    return info;
}

}  // namespace

void ToolTip::attach(HWND owner, HWND tool) {
    window_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    // Without its tooltip the control still shows what it can: no error.
    if (!window_) return;
    owner_ = owner;
    tool_ = tool;
    TOOLINFOW info = ToolOf(owner_, tool_);
    info.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(window_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTip::setText(const std::wstring& text) {
    if (!window_) return;
    TOOLINFOW info = ToolOf(owner_, tool_);
    info.lpszText = const_cast<wchar_t*>(text.c_str());  // copied by the tooltip
    ::SendMessageW(window_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTip::setWidth(int pixels) {
    if (window_) ::SendMessageW(window_.get(), TTM_SETMAXTIPWIDTH, 0, pixels);
}

}  // namespace win
