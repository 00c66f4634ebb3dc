#pragma once
// Waits, from a second thread, until a window's thread has dealt with what was
// already waiting in its queue: a window that has just shown may still have
// its activation work posted to itself, and a posted key may still be on its
// way through the dialog manager.

#include <windows.h>

namespace uitest {

// Returns once the window's thread has taken from its queue everything posted
// to it before the call, and then everything that work posted in turn; false
// when the window is gone or its thread did not get there within the time.
// Never call it for a window of the calling thread.
bool WaitUntilHandled(HWND window, DWORD timeoutMilliseconds = 5000);

}  // namespace uitest
