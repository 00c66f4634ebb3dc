// The computer is kept from sleeping while a copy is followed, from before
// the wait for its tool until its check has ended, and let sleep after.
// Wine keeps one execution state per process (a thread's request outlives
// the thread, and any thread reads it by asking for nothing), so the test
// reads the follower's request from its own thread; Windows keeps one per
// thread and has no such reading.
#include "core/WallClock.h"
#include "ui/CopyFollower.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "shared/WaitUntil.h"
#include "win/UniqueHandle.h"

namespace {

using namespace std::chrono_literals;

bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Asking for nothing changes nothing while a request holds.
bool SystemKeptAwake() { return (::SetThreadExecutionState(0) & ES_SYSTEM_REQUIRED) != 0; }

// A stand-in copy tool that runs, doing nothing, until it is ended.
struct WaitingTool {
    std::wstring executable = L"C:\\windows\\system32\\notepad.exe";
    win::UniqueKernelHandle process;
    WaitingTool() {
        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION started{};
        std::wstring commandLine = L"\"" + executable + L"\"";
        if (::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             nullptr, &startup, &started)) {
            ::CloseHandle(started.hThread);
            process.reset(started.hProcess);
        }
    }
    ~WaitingTool() { end(); }
    void end() {
        if (process) ::TerminateProcess(process.get(), 0);
    }
    win::UniqueKernelHandle handle() const {
        HANDLE copy = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), process.get(), ::GetCurrentProcess(), &copy, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        return win::UniqueKernelHandle(copy);
    }
};

TEST(KeepAwake, TheSystemStaysAwakeWhileACopyIsFollowedAndChecked) {
    if (!UnderWine()) GTEST_SKIP() << "only Wine lets another thread read the request";
    struct Case {
        const char* what;
        bool byHand;  // a copy whose end was not seen, checked once its tool has ended
    };
    for (const Case c : {Case{"followed from its start", false}, Case{"checked by hand", true}}) {
        SCOPED_TRACE(c.what);
        WaitingTool tool;
        ASSERT_TRUE(tool.process);
        ::SetThreadExecutionState(ES_CONTINUOUS);  // nothing asked for yet
        ASSERT_FALSE(SystemKeptAwake());
        ui::CopyJob job;
        job.record.project = L"C:\\Projects\\photos.vlpj";
        job.record.startedAt = core::SecondsNow();
        job.record.operation = L"Copy";
        job.record.tool = tool.executable;
        job.record.drive = {L"Q", L"NOT-HERE", 0x0BADF00D, L""};  // not connected: nothing to walk
        job.driveRoot = L"Q:\\";
        std::promise<ui::FollowedCopy> promise;
        auto result = promise.get_future();
        const auto take = [&](ui::FollowedCopy followed) { promise.set_value(std::move(followed)); };
        if (c.byHand)
            ui::CheckLandingByHand(job, take, false);
        else
            ui::FollowCopyTool(job, tool.handle(), tool.executable, take);

        EXPECT_TRUE(testshared::WaitUntil(SystemKeptAwake));
        EXPECT_EQ(result.wait_for(0s), std::future_status::timeout);
        tool.end();
        ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
        EXPECT_TRUE(result.get().record.ended);
        // Let go once the check has ended.
        EXPECT_TRUE(testshared::WaitUntil([] { return !SystemKeptAwake(); }));
    }
}

}  // namespace
