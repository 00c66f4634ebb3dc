#pragma once
// How long a window keeps a caller waiting: WM_NULL sent from a thread of its
// own, one after another, the longest wait for the answer kept. This is the
// round trip a user's click, and Windows' "not responding" check, meets.
// An idle window on a thread of its own, measured the same way meanwhile,
// shows what the machine's load alone costs: on a shared, busy machine every
// switch between threads can wait.

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace testshared {

class RoundTrips {
public:
    // `handleMessages` runs while the test waits for the sender: a window on
    // the test's own thread answers only while its messages are handled.
    explicit RoundTrips(
        HWND window, std::function<void()> handleMessages = [] { ::Sleep(5); })
        : window_(window),
          handleMessages_(std::move(handleMessages)),
          thread_([this](std::stop_token stop) { run(stop); }) {}
    // The last WM_NULL may still wait for the window: handled until the sender is done.
    ~RoundTrips() {
        thread_.request_stop();
        while (!done_) handleMessages_();
    }
    RoundTrips(const RoundTrips&) = delete;
    RoundTrips& operator=(const RoundTrips&) = delete;

    // The longest round trip since the last call, in milliseconds; the one
    // under way counts too.
    DWORD takeLongest() {
        const int seen = sent_;
        while (sent_ < seen + 2 && !done_) handleMessages_();
        return longest_.exchange(0);
    }
    // Runs one of the test's own checks on the window's thread without
    // counting the wait it causes.
    template <typename Check>
    bool unmeasured(Check check) {
        checking_ = true;
        const bool held = check();
        ++checks_;
        checking_ = false;
        return held;
    }

private:
    void run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            const int checksBefore = checks_;
            const DWORD start = ::GetTickCount();
            DWORD_PTR result = 0;
            if (!::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result) && !::IsWindow(window_))
                break;
            const DWORD took = ::GetTickCount() - start;
            if (checks_ == checksBefore && !checking_) {
                DWORD longest = longest_.load();
                while (took > longest && !longest_.compare_exchange_weak(longest, took)) {
                }
            }
            ++sent_;
            ::Sleep(5);
        }
        done_ = true;
    }

    HWND window_;
    std::function<void()> handleMessages_;
    std::atomic<DWORD> longest_{0};
    std::atomic<int> sent_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> checking_{false};
    std::atomic<int> checks_{0};
    std::jthread thread_;  // last: started when everything it uses is there
};

// A window that does nothing but answer, on a thread of its own.
class IdleWindow {
public:
    IdleWindow()
        : thread_([this] {
              window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
              threadId_ = ::GetCurrentThreadId();
              created_ = true;
              MSG msg;
              while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
              ::DestroyWindow(window_);
          }) {
        while (!created_) ::Sleep(1);
    }
    ~IdleWindow() { ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0); }
    IdleWindow(const IdleWindow&) = delete;
    IdleWindow& operator=(const IdleWindow&) = delete;
    HWND hwnd() const { return window_; }

private:
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> created_{false};
    std::jthread thread_;
};

}  // namespace testshared
