#pragma once
// The one way to start a thread that is never joined. Such a thread is for
// work that may outlast whoever asked for it (a call into a share that has
// stopped answering, a program followed to its end): nothing can interrupt
// it, so nothing waits for it. It owns everything it uses and reports back
// only through what it shares on purpose (a posted message, a promise, state
// under a lock). docs/architecture.md has the map of the program's threads.

#include <concepts>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace core {

// What happens when the system has no thread to give (std::thread's
// constructor throws std::system_error).
enum class IfNoThread {
    RunHere,    // the work runs on the calling thread, which waits for it
    GoWithout,  // the work is dropped unrun; the caller goes on without it
};

// StartDetached with the start of the thread given: `start(run)` starts a
// thread that calls `run`, or throws std::system_error. Tests give a start
// that fails.
template <std::invocable Work, typename Start>
bool StartDetachedThrough(Work work, IfNoThread ifNoThread, Start start) {
    // The work stays here until its thread exists, so that a start that
    // fails leaves it to be run or dropped; once started, the thread alone
    // owns it and destroys it when done.
    auto held = std::make_unique<Work>(std::move(work));
    try {
        start([work = held.get()] {
            const std::unique_ptr<Work> owned(work);
            (*owned)();
        });
    } catch (const std::system_error&) {
        if (ifNoThread == IfNoThread::RunHere) (*held)();
        return false;
    }
    (void)held.release();
    return true;
}

// Starts `work` on a thread of its own that is never joined; true when it
// did. Otherwise `ifNoThread` says what became of the work, and the answer is
// false. An exception that leaves `work` ends the program, as on any thread:
// the work catches its own.
template <std::invocable Work>
bool StartDetached(Work work, IfNoThread ifNoThread) {
    return StartDetachedThrough(std::move(work), ifNoThread,
                                [](auto run) { std::thread(std::move(run)).detach(); });
}

}  // namespace core
