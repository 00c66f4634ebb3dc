#pragma once
// Waiting for what a test means instead of for a guessed time: a wait ends as
// soon as its condition holds and fails when the limit passes first. Where a
// test shows that something does NOT happen, NothingHappensWithin names the
// span it watches.

#include <chrono>
#include <thread>

namespace testshared {

using namespace std::chrono_literals;

// Long enough for a busy machine running Wine, short enough that a fault
// fails one test instead of stalling the run.
inline constexpr std::chrono::milliseconds WaitLimit = 5s;

// Calls `step` (which handles messages, or only lets time pass) until
// `condition` holds or `limit` has passed; whether it came to hold.
template <typename Condition, typename Step>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit, Step step) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        step();
    }
}

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = WaitLimit) {
    return WaitUntil(condition, limit, [] { std::this_thread::sleep_for(5ms); });
}

// Watches for the whole span; true when `happened` never held in it. The span
// is the time in which the fault, were it present, shows itself.
template <typename Happened, typename Step>
bool NothingHappensWithin(std::chrono::milliseconds span, Happened happened, Step step) {
    return !WaitUntil(happened, span, step);
}

template <typename Happened>
bool NothingHappensWithin(std::chrono::milliseconds span, Happened happened) {
    return NothingHappensWithin(span, happened, [] { std::this_thread::sleep_for(5ms); });
}

}  // namespace testshared
