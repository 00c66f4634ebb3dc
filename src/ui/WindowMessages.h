#pragma once
// Every private window message of the program, with its number, who posts it
// and what its parameters carry. The Windows layer's own (WM_APP_ACTIVATED)
// are in win/WindowMessages.h, included here. A new message takes a number
// not used here or there. docs/architecture.md says which thread posts each.

#include <windows.h>

#include "win/WindowMessages.h"

namespace ui {

// Sent by a second start to the running instance's main window: come to the
// front (both parameters 0). Numbered in WM_USER's range, as it always was: a
// second start of another version still reaches the running one.
inline constexpr UINT WM_APP_RESTORE_INSTANCE = WM_USER + 1;

// Posted to the main window once it is first shown (both parameters 0): at
// that first idle moment the project opened during start-up goes to the
// shell's Recent items, and the list files other starts left behind are
// looked for, neither of them on the start's path.
inline constexpr UINT WM_APP_FIRST_IDLE = WM_APP + 40;

// Posted to the main window when the last HandOverHold ends and a handed-over
// project waits (both parameters 0).
inline constexpr UINT WM_APP_HANDED_OVER_RELEASED = WM_APP + 41;

// Posted to the main window by itself once a copy run has ended, with the
// way out that waited for it (WPARAM: ui::WayOut; LPARAM 0).
inline constexpr UINT WM_APP_RUN_WAY_OUT = WM_APP + 42;

// Posted to a window by its win::ResultQueue when workers' results wait in
// it: in the main window a followed copy, a check asked for by hand, folder
// look-ups' answers; in the run window the run's end (its outcome is taken
// with CopyRunThread::finish). The window runs them (both parameters 0, and
// never read).
inline constexpr UINT WM_APP_RESULTS_WAITING = WM_APP + 45;

// Posted to the main window or the watcher by its copy offer once the user
// has answered it (both parameters 0; the answer is taken from the offer).
inline constexpr UINT WM_APP_OFFER_ANSWERED = WM_APP + 60;

// Posted to the main window to open the copy options with a drive selected,
// once a start with an accepted offer has opened its project (WPARAM: the
// drive letter; LPARAM 0).
inline constexpr UINT WM_APP_COPY_TO_DRIVE = WM_APP + 61;

// Sent to the watcher's hidden window by the notification-area icon (WPARAM:
// the icon's id; LPARAM: the mouse message), and posted by a main window
// whose setting turned watching off, to end it (WPARAM, LPARAM 0).
inline constexpr UINT WM_APP_WATCHER_ICON = WM_APP + 62;
inline constexpr UINT WM_APP_WATCHER_STOP = WM_APP + 63;

}  // namespace ui
