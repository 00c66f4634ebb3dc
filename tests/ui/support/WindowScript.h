#pragma once
// Acts on the program's own windows (not message boxes) while the test's
// thread sits in their modal loops: each step waits for a new visible window
// of its class in this process, then runs on a second thread.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

class WindowScript {
public:
    using Step = std::function<void(HWND window)>;

    WindowScript() : thread_([this] { run(); }) {}
    ~WindowScript() {
        stop_ = true;
        thread_.join();
    }
    WindowScript(const WindowScript&) = delete;
    WindowScript& operator=(const WindowScript&) = delete;

    void then(std::wstring className, Step step) {
        std::lock_guard lock(mutex_);
        steps_.push_back({std::move(className), std::move(step)});
    }
    // Steps that found their window, in order.
    int done() const { return done_; }

    static HWND find(const std::wstring& className, const std::vector<HWND>& skip = {}) {
        struct Search {
            const std::wstring* name;
            const std::vector<HWND>* skip;
            HWND found = nullptr;
        } search{&className, &skip};
        ::EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(window, &pid);
                wchar_t name[128] = {};
                ::GetClassNameW(window, name, 128);
                if (pid == ::GetCurrentProcessId() && *s->name == name && ::IsWindowVisible(window) &&
                    std::find(s->skip->begin(), s->skip->end(), window) == s->skip->end()) {
                    s->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

private:
    struct Entry {
        std::wstring className;
        Step step;
    };
    void run() {
        std::vector<HWND> handled;
        while (!stop_) {
            ::Sleep(25);
            Entry entry;
            {
                std::lock_guard lock(mutex_);
                if (steps_.empty()) continue;
                entry = steps_.front();
            }
            HWND window = find(entry.className, handled);
            if (!window) continue;
            handled.push_back(window);
            ::Sleep(50);  // let the window finish its activation work
            entry.step(window);
            {
                std::lock_guard lock(mutex_);
                steps_.pop_front();
            }
            ++done_;
        }
    }

    std::mutex mutex_;
    std::deque<Entry> steps_;
    std::atomic<bool> stop_{false};
    std::atomic<int> done_{0};
    std::thread thread_;
};

}  // namespace uitest
