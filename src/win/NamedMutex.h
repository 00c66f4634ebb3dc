#pragma once
// A mutex named for the user's session, which processes started at the same
// moment take in turn: what one of them checks and then does cannot be
// interleaved with the same step of another.

#include <windows.h>

#include <string>

#include "win/UniqueHandle.h"

namespace win {

// The user running this process, as SID text ("S-1-5-21-..."); empty when the
// system does not tell. Two users on one desktop get different names from it.
std::wstring CurrentUserSid();

// Ownership of a mutex taken by this thread: releasing is the closing.
using HeldMutexTraits = NullHandleTraits<HANDLE, &::ReleaseMutex>;

class NamedMutexLock {
public:
    enum class State {
        Unlocked,  // never asked for, or released
        Held,
        Busy,         // another holder kept it beyond the wait
        Unavailable,  // the mutex could not be made or opened
    };

    NamedMutexLock() = default;
    NamedMutexLock(NamedMutexLock&&) noexcept = default;
    // Not assignable: the handle must outlive the ownership it replaces.
    NamedMutexLock& operator=(NamedMutexLock&&) = delete;
    // Opens the mutex (making it when no process has it open) and waits at
    // most timeoutMs for it. A mutex whose holder ended without releasing it
    // (a start that crashed) counts as taken: nobody else will release it.
    static NamedMutexLock acquire(const std::wstring& name, DWORD timeoutMs);

    State state() const noexcept { return state_; }
    // Lets the next waiting process go; only the acquiring thread may call it.
    void release() noexcept;

private:
    UniqueKernelHandle mutex_;                 // closed after it is released
    UniqueHandle<HeldMutexTraits> ownership_;  // released first
    State state_ = State::Unlocked;
};

}  // namespace win
