#pragma once
// The one way a worker's result comes back to a window's thread: the worker
// queues a task that the window runs, and the window is woken by a posted
// message that carries nothing. The tasks live in a queue the window owns,
// so a message another program posts can only make the window look at its
// own queue; no parameter of a message is ever taken for a pointer.

#include <windows.h>

#include <functional>
#include <memory>

namespace win {

class ResultQueue {
public:
    using Task = std::function<void()>;

    // What a worker holds: copies share the queue, and may outlive it.
    class Sender {
    public:
        Sender() = default;  // sends nothing
        // Queues `task` to run on the window's thread and wakes the window;
        // false, with the task dropped, once the queue has gone.
        bool send(Task task) const;

    private:
        friend class ResultQueue;
        struct State;
        explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    ResultQueue();
    // Drops the tasks still waiting, unrun: nothing queued later runs either.
    ~ResultQueue();
    ResultQueue(const ResultQueue&) = delete;
    ResultQueue& operator=(const ResultQueue&) = delete;

    // The window to wake with `wake` (both parameters 0) when tasks wait.
    void attach(HWND window, UINT wake);
    Sender sender() const { return Sender(state_); }
    // Runs the tasks waiting, in the order they came; on the window's thread
    // when `wake` arrives. A task that throws does not keep the others from
    // running; the first error is raised once all have run.
    void runWaiting();

private:
    std::shared_ptr<Sender::State> state_;
};

}  // namespace win
