#include "support/WindowIdle.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace uitest {
namespace {

// A marker is a WM_NULL, which every window ignores, with a signature the
// hook recognises and a number of its own.
constexpr WPARAM MarkerSignature = 0x4B53544D;

std::mutex takenMutex;
std::vector<LPARAM> takenMarkers;  // seen by the hook, not yet claimed by their waiter

LRESULT CALLBACK NoteTakenMarkers(int code, WPARAM removal, LPARAM message) {
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_NULL && msg->wParam == MarkerSignature) {
        std::lock_guard lock(takenMutex);
        takenMarkers.push_back(msg->lParam);
    }
    return ::CallNextHookEx(nullptr, code, removal, message);
}

bool claim(LPARAM marker) {
    std::lock_guard lock(takenMutex);
    const auto found = std::find(takenMarkers.begin(), takenMarkers.end(), marker);
    if (found == takenMarkers.end()) return false;
    takenMarkers.erase(found);
    return true;
}

// Posted messages leave a thread's queue in the order they came, and each is
// handled before the loop takes the next: once the marker is taken, all that
// was posted before it has been handled.
bool waitForMarker(HWND window, DWORD deadline) {
    static std::atomic<LPARAM> counter{0};
    const LPARAM marker = ++counter;
    if (!::PostMessageW(window, WM_NULL, MarkerSignature, marker)) return false;
    for (;;) {
        if (claim(marker)) return true;
        if (!::IsWindow(window) || static_cast<LONG>(::GetTickCount() - deadline) >= 0) return false;
        ::Sleep(2);
    }
}

}  // namespace

bool WaitUntilHandled(HWND window, DWORD timeoutMilliseconds) {
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    if (thread == 0 || thread == ::GetCurrentThreadId()) return false;
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, NoteTakenMarkers, nullptr, thread);
    if (!hook) return false;
    const DWORD deadline = ::GetTickCount() + timeoutMilliseconds;
    // The first marker is taken once the thread is in a message loop (past a
    // show that posts activation work); the second once that work is done.
    const bool handled = waitForMarker(window, deadline) && waitForMarker(window, deadline);
    ::UnhookWindowsHookEx(hook);
    return handled;
}

}  // namespace uitest
