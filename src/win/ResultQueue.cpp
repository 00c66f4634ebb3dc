/*
 * Carries tasks from worker threads to a window's thread. The queue and its senders share one
 * state, guarded by its lock: a send stores the task and posts a wake-up, and the window's thread
 * then takes and runs whatever waits.
 */
#include "win/ResultQueue.h"

#include <deque>
#include <exception>
#include <mutex>

namespace win {

struct ResultQueue::Sender::State {
    std::mutex lock;
    std::deque<Task> tasks;
    HWND window = nullptr;
    UINT wake = 0;
    bool woken = false;  // a wake-up is on its way: one is enough for all the tasks
    bool closed = false;
};

bool ResultQueue::Sender::send(Task task) const {
    if (!state_) return false;
    const std::lock_guard held(state_->lock);
    if (state_->closed) return false;
    state_->tasks.push_back(std::move(task));
    // A wake-up that cannot be posted is tried again by the next task.
    if (!state_->woken && state_->window) state_->woken = ::PostMessageW(state_->window, state_->wake, 0, 0) != FALSE;
    return true;
}

ResultQueue::ResultQueue() : state_(std::make_shared<Sender::State>()) {}

ResultQueue::~ResultQueue() {
    // Declared before the lock so that it is destroyed after the unlock: a dropped task's
    // destructor may then call send without deadlock.
    std::deque<Task> dropped;
    const std::lock_guard held(state_->lock);
    state_->closed = true;
    dropped.swap(state_->tasks);
}

void ResultQueue::attach(HWND window, UINT wake) {
    const std::lock_guard held(state_->lock);
    state_->window = window;
    state_->wake = wake;
    // Tasks sent before a window was attached had no wake-up posted.
    if (!state_->tasks.empty() && window) state_->woken = ::PostMessageW(window, wake, 0, 0) != FALSE;
}

void ResultQueue::runWaiting() {
    std::deque<Task> waiting;
    {
        const std::lock_guard held(state_->lock);
        // Taken out under the lock but run without it, so a task may itself send; that posts a new
        // wake-up.
        waiting.swap(state_->tasks);
        state_->woken = false;
    }
    std::exception_ptr first;
    for (Task& task : waiting) {
        try {
            task();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace win
