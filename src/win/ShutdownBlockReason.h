#pragma once
// Tells the session-end screen of Windows why a window holds a log off or a
// shut down up, for as long as the object lives. The screen covers whatever
// the window shows meanwhile, so without a reason the user only sees that the
// program waits.

#include <windows.h>

#include <string>

#include "win/UniqueHandle.h"

namespace win {

// The system calls behind a reason. Tests put recording ones in: Wine keeps
// no reasons (both calls fail with ERROR_CALL_NOT_IMPLEMENTED), so it cannot
// show whether one was given.
struct ShutdownBlockReasonCalls {
    decltype(&::ShutdownBlockReasonCreate) create = ::ShutdownBlockReasonCreate;
    decltype(&::ShutdownBlockReasonDestroy) destroy = ::ShutdownBlockReasonDestroy;
};
ShutdownBlockReasonCalls& ShutdownBlockReasonSystemCalls() noexcept;

// A window whose reason was given; closing it takes the reason back.
struct ShutdownBlockReasonTraits {
    using pointer = HWND;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer window) noexcept { ShutdownBlockReasonSystemCalls().destroy(window); }
};

class ShutdownBlockReason {
public:
    // Where the system refuses the reason, the session end goes on as before,
    // without one: a reason is a courtesy, never a condition.
    ShutdownBlockReason(HWND window, const std::wstring& reason) noexcept;

    bool given() const noexcept { return static_cast<bool>(window_); }

private:
    UniqueHandle<ShutdownBlockReasonTraits> window_;
};

}  // namespace win
