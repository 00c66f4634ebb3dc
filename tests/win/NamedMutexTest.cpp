// The start lock's primitive: taken in turn across threads (and processes),
// and free again when its holder is gone without releasing it.
#include <gtest/gtest.h>

#include <thread>

#include "win/NamedMutex.h"

namespace {

using State = win::NamedMutexLock::State;

std::wstring testName() { return L"Local\\Kestomar.Test.NamedMutex." + std::to_wstring(::GetCurrentProcessId()); }

// What a lock asked for on another thread finds; that thread lets it go as it ends.
State stateElsewhere(DWORD timeoutMs) {
    State state = State::Unlocked;
    std::thread([&] { state = win::NamedMutexLock::acquire(testName(), timeoutMs).state(); }).join();
    return state;
}

TEST(NamedMutexLock, IsTakenInTurn) {
    auto lock = win::NamedMutexLock::acquire(testName(), 0);
    EXPECT_EQ(lock.state(), State::Held);
    EXPECT_EQ(stateElsewhere(50), State::Busy);
    lock.release();
    EXPECT_EQ(lock.state(), State::Unlocked);
    EXPECT_EQ(stateElsewhere(0), State::Held);
    EXPECT_EQ(stateElsewhere(0), State::Held);  // and let go again by its holder's end
}

TEST(NamedMutexLock, OneLeftByAHolderThatEndedCountsAsTaken) {
    // Open without owning it: the mutex outlives its holder's handle.
    HANDLE keep = ::CreateMutexW(nullptr, FALSE, testName().c_str());
    std::thread([] {
        HANDLE mutex = ::CreateMutexW(nullptr, FALSE, testName().c_str());
        ::WaitForSingleObject(mutex, 0);
        ::CloseHandle(mutex);  // ends owning it, never released
    }).join();
    EXPECT_EQ(win::NamedMutexLock::acquire(testName(), 0).state(), State::Held);
    ::CloseHandle(keep);
}

TEST(NamedMutexLock, TheUserSidNamesTheUser) {
    const std::wstring sid = win::CurrentUserSid();
    EXPECT_EQ(sid.rfind(L"S-1-", 0), 0u) << ::testing::PrintToString(sid);
}

}  // namespace
