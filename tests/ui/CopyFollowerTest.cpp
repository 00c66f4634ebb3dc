// The copy follower's result comes also when it cannot follow: its record
// then says the end was not seen, and an exit code that could not be read is
// unknown, never 0.
#include "core/WallClock.h"
#include "ui/CopyFollower.h"

#include "core/CopyRecordText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <system_error>

#include "core/CopyRecord.h"

namespace {

// The start time is the present moment and the record is left without an end, so anything the
// result says about the end comes from the follower.
ui::CopyJob copyToBackupA() {
    ui::CopyJob job;
    job.record.project = L"C:\\Projects\\photos.vlpj";
    job.record.startedAt = core::SecondsNow();
    job.record.operation = L"Copy";
    job.record.drive = {L"E", L"BACKUP-A", 0x1234ABCD, L""};
    job.driveRoot = L"E:\\";
    job.listFile = L"C:\\temp\\knt1.tmp";
    return job;
}

TEST(CopyFollower, AnEndThatCannotBeFollowedAndAnExitCodeThatCannotBeReadAreSaidSo) {
    // Throws the error std::thread itself throws when the system cannot start another thread, and
    // never runs the function it is given.
    const ui::ThreadStart noThread = [](const std::function<void()>&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    struct Case {
        const char* what;
        ui::ThreadStart start;
        bool ended;
        std::wstring logLine;
    };
    // The first case can see no end; the second has an end, but no exit code to go with it.
    const Case cases[] = {
        {"no thread to follow it on", noThread, false, L"The end of TeraCopy could not be followed: the copy is not checked"},
        {"a started process that cannot be watched", {}, true, L"TeraCopy ended after 0 s, exit code unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The callback may run on another thread, so the result crosses over through a promise. A
        // second call would make set_value throw, so one result per copy is expected.
        std::promise<ui::FollowedCopy> promise;
        auto result = promise.get_future();
        ui::FollowCopyTool(
            copyToBackupA(), win::UniqueKernelHandle(), L"C:\\Nowhere\\NotRunning.exe",
            [&](ui::FollowedCopy followed) { promise.set_value(std::move(followed)); }, c.start);
        // This must stop the test: get() below would wait forever for a result that never came.
        ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const ui::FollowedCopy followed = result.get();
        EXPECT_EQ(followed.record.ended, c.ended);
        EXPECT_EQ(followed.listFile, L"C:\\temp\\knt1.tmp");
        ASSERT_FALSE(followed.reportLines.empty());
        EXPECT_EQ(followed.reportLines.front(), c.logLine);
        if (c.ended) {
            EXPECT_FALSE(followed.record.exitCodeKnown);
        } else {
            // The record's own start is passed as the time to compare with, so the text reads
            // "just now" however long the test took.
            EXPECT_EQ(core::LastCopyText(followed.record, followed.record.startedAt, false),
                      L"Copy started just now to BACKUP-A, its end was not seen");
        }
    }
}

}  // namespace
