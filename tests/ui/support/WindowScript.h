#pragma once
// Acts on the program's own windows (not message boxes) while the test's
// thread sits in their modal loops: each step waits for a new visible window
// of its class in this process, lets the window's thread handle what its
// showing posted (activation work), then runs on a second thread. What a step
// writes is read by the test after waitDone, which orders it after the step.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shared/TopLevelWindows.h"
#include "support/WindowIdle.h"

namespace uitest {

class WindowScript {
public:
    using Step = std::function<void(HWND window)>;

    WindowScript() : thread_([this] { run(); }) {}
    ~WindowScript() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    WindowScript(const WindowScript&) = delete;
    WindowScript& operator=(const WindowScript&) = delete;

    void then(std::wstring className, Step step) {
        std::lock_guard lock(mutex_);
        steps_.push_back({std::move(className), std::move(step)});
        changed_.notify_all();
    }
    // Steps that found their window and have ended, in order.
    int done() const {
        std::lock_guard lock(mutex_);
        return done_;
    }
    // Waits until `steps` steps in all have ended (a step may still be running
    // when its window's modal loop has returned); what they wrote can then be
    // read. False when they did not end within the time.
    bool waitDone(int steps, DWORD timeoutMilliseconds = 5000) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                 [&] { return done_ >= steps; });
    }

    static HWND find(const std::wstring& className, const std::vector<HWND>& skip = {}) {
        for (const auto& [window, windowClass] : testshared::VisibleTopLevelWindows(::GetCurrentProcessId()))
            if (windowClass == className && std::find(skip.begin(), skip.end(), window) == skip.end()) return window;
        return nullptr;
    }

private:
    struct Entry {
        std::wstring className;
        Step step;
    };
    void run() {
        std::vector<HWND> handled;
        for (;;) {
            Entry entry;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || !steps_.empty(); });
                if (stop_) return;
                entry = steps_.front();
            }
            // Polled: nothing tells another thread that a window has shown.
            HWND window = find(entry.className, handled);
            if (!window) {
                ::Sleep(10);
                continue;
            }
            handled.push_back(window);
            WaitUntilHandled(window);
            entry.step(window);
            {
                std::lock_guard lock(mutex_);
                steps_.pop_front();
                ++done_;
            }
            changed_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> steps_;
    bool stop_ = false;
    int done_ = 0;
    std::thread thread_;
};

}  // namespace uitest
