// The owners of handles and one-off clean-up: every handle is closed exactly
// once whatever happens to its owner (moved, reset again, released), and what
// a scope selected or borrowed is given back on every way out.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "win/ScopeExit.h"
#include "win/UniqueHandle.h"

namespace {

// A handle kind that records its closings instead of closing anything.
std::vector<int> closed;
void recordClose(int* handle) { closed.push_back(*handle); }
using Counted = win::UniqueHandle<win::NullHandleTraits<int*, &recordClose>>;

class HandleOwner : public ::testing::Test {
protected:
    void SetUp() override { closed.clear(); }
    int one = 1, two = 2;
};

TEST_F(HandleOwner, MovingHandsTheHandleOnAndClosesItOnce) {
    {
        Counted first(&one);
        Counted second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), &one);
        Counted third(&two);
        third = std::move(second);  // the handle held before is closed now
        EXPECT_EQ(closed, std::vector<int>{2});
        EXPECT_EQ(third.get(), &one);
    }
    EXPECT_EQ(closed, (std::vector<int>{2, 1}));
}

TEST_F(HandleOwner, ResetTwiceClosesOnce) {
    Counted owner(&one);
    owner.reset();
    owner.reset();
    EXPECT_EQ(closed, std::vector<int>{1});
    owner.reset(&two);
    owner.reset();
    owner.reset();
    EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}

TEST_F(HandleOwner, ReleaseHandsTheHandleOutWithoutClosingIt) {
    int* released = nullptr;
    {
        Counted owner(&one);
        released = owner.release();
        EXPECT_FALSE(owner);
        owner.reset();
    }
    EXPECT_EQ(released, &one);
    EXPECT_TRUE(closed.empty());
}

TEST_F(HandleOwner, PutFreesWhatIsHeldBeforeHandingOutTheSlot) {
    Counted owner(&one);
    *owner.put() = &two;
    EXPECT_EQ(closed, std::vector<int>{1});
    EXPECT_EQ(owner.get(), &two);
}

TEST(KernelHandleOwner, ClosesTheRealHandle) {
    win::UniqueKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    DWORD flags = 0;
    ASSERT_TRUE(::GetHandleInformation(raw, &flags));
    win::UniqueKernelHandle moved(std::move(event));
    event.reset();  // empty after the move: must not touch the handle
    EXPECT_TRUE(::GetHandleInformation(raw, &flags));
    moved.reset();
    EXPECT_FALSE(::GetHandleInformation(raw, &flags));
}

TEST(SelectedObject, RestoresThePreviousObjectOnEveryWayOut) {
    win::WindowDC screen(nullptr);
    ASSERT_TRUE(screen);
    win::UniqueFont font(::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
    ASSERT_TRUE(font);
    const HGDIOBJ original = ::GetCurrentObject(screen.get(), OBJ_FONT);
    ASSERT_NE(original, font.get());
    {
        win::SelectedObject selected(screen.get(), font.get());
        EXPECT_EQ(::GetCurrentObject(screen.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(::GetCurrentObject(screen.get(), OBJ_FONT), original);
    try {
        win::SelectedObject selected(screen.get(), font.get());
        throw std::runtime_error("measuring failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(::GetCurrentObject(screen.get(), OBJ_FONT), original);
}

TEST(ScopeExit, RunsOnceOnNormalAndExceptionalExitAndNotWhenReleased) {
    int runs = 0;
    {
        auto guard = win::ScopeExit([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
    try {
        auto guard = win::ScopeExit([&] { ++runs; });
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 2);
    {
        auto guard = win::ScopeExit([&] { ++runs; });
        auto moved = std::move(guard);  // one action, run by its last owner only
    }
    EXPECT_EQ(runs, 3);
    {
        auto guard = win::ScopeExit([&] { ++runs; });
        guard.release();
    }
    EXPECT_EQ(runs, 3);
}

}  // namespace
