#pragma once
// Keeps the computer from sleeping while a copy goes on; the display may
// still sleep. The request belongs to the thread that makes it (the system
// drops it when that thread ends), so one guard lives on the thread that
// waits for the copy, from before the wait until its check has ended.
//
//     win::KeepSystemAwake awake;  // ... wait for the tool, check the landing

#include <windows.h>

namespace win {

class [[nodiscard]] KeepSystemAwake {
public:
    KeepSystemAwake() noexcept : held_(::SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0) {}
    // Released whatever the request answered: Wine answers with the state
    // before it, which may be 0, and keeps one state for the whole process,
    // past the end of the thread that asked.
    ~KeepSystemAwake() { ::SetThreadExecutionState(ES_CONTINUOUS); }
    KeepSystemAwake(const KeepSystemAwake&) = delete;
    KeepSystemAwake& operator=(const KeepSystemAwake&) = delete;

    // False when the system refused the request (or, under Wine, nothing was
    // asked before it): the copy goes on all the same.
    bool held() const noexcept { return held_; }

private:
    bool held_;
};

}  // namespace win
