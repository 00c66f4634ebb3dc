// Work on a thread that is never joined: it runs on its own thread, the
// caller never waits for it, and when no thread can be had it runs here or
// not at all, as asked, and is destroyed once either way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "core/DetachedWork.h"
#include "shared/WaitUntil.h"

namespace {

using core::IfNoThread;

// What the work saw, shared with it: the work holds one reference for as
// long as it exists, so a count of one means it has been destroyed.
struct Seen {
    std::atomic<bool> ran{false};
    std::atomic<std::thread::id> ranOn{};
};

// A system with no thread to give, as std::thread's constructor reports it.
const auto NoThread = [](auto&&) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
};

TEST(StartDetached, RunsTheWorkWhereAskedAndDestroysItOnce) {
    struct Case {
        const char* name;
        bool threadToGive;
        IfNoThread ifNoThread;
        bool started;
        bool runs;
        bool runsHere;
    };
    const Case cases[] = {
        {"a thread, run here if none", true, IfNoThread::RunHere, true, true, false},
        {"a thread, go without if none", true, IfNoThread::GoWithout, true, true, false},
        {"no thread, run here", false, IfNoThread::RunHere, false, true, true},
        {"no thread, go without", false, IfNoThread::GoWithout, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto seen = std::make_shared<Seen>();
        // Move-only, as work that owns a handle is.
        auto work = [seen, owned = std::make_unique<int>(1)] {
            seen->ranOn = std::this_thread::get_id();
            seen->ran = true;
        };
        const bool started = c.threadToGive ? core::StartDetached(std::move(work), c.ifNoThread)
                                            : core::StartDetachedThrough(std::move(work), c.ifNoThread, NoThread);
        EXPECT_EQ(started, c.started);
        ASSERT_TRUE(testshared::WaitUntil([&] { return seen.use_count() == 1; })) << "the work was never destroyed";
        EXPECT_EQ(seen->ran.load(), c.runs);
        if (c.runs) {
            EXPECT_EQ(seen->ranOn.load() == std::this_thread::get_id(), c.runsHere);
        }
    }
}

TEST(StartDetached, TheCallerNeverWaitsForTheWork) {
    std::promise<void> callerReturned;
    auto seen = std::make_shared<Seen>();
    ASSERT_TRUE(core::StartDetached(
        [seen, returned = callerReturned.get_future()] {
            // Bounded, so that a caller that waits for the work fails here
            // instead of hanging.
            seen->ran = returned.wait_for(testshared::WaitLimit) == std::future_status::ready;
        },
        IfNoThread::RunHere));
    callerReturned.set_value();
    ASSERT_TRUE(testshared::WaitUntil([&] { return seen.use_count() == 1; }));
    EXPECT_TRUE(seen->ran) << "the work ended before its caller went on";
}

}  // namespace
