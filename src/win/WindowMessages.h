#pragma once
// The private window messages the Windows layer itself posts. The windows'
// own are in ui/WindowMessages.h, which includes this one: numbers are chosen
// there, so that no two of them meet in one window.
//
// Not numbered here: the message that shows an error kept while a window was
// drawing (win::Window) is registered by name, as it goes to every window of
// ours, whatever numbers that window uses.

#include <windows.h>

namespace win {

// Posted to a window after its activation (both parameters 0), so that work
// done "on activation" runs outside WM_ACTIVATE; handled by DialogActivation.
inline constexpr UINT WM_APP_ACTIVATED = WM_APP + 100;

}  // namespace win
