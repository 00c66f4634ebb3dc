#include "ui/CopyFollower.h"

#include <chrono>
#include <thread>

#include "core/CopyRun.h"
#include "core/DetachedWork.h"
#include "core/TextCase.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"
#include "win/LandingTree.h"
#include "win/ProcessWatch.h"

namespace ui {
namespace {

// A follower that could not follow: its record still says the end was not
// seen, and the run's log says why nothing is checked.
FollowedCopy NotFollowed(const CopyJob& job) {
    FollowedCopy followed;
    followed.record = job.record;
    followed.runWindow = job.runWindow;
    followed.listFile = job.listFile;
    followed.reportLines.emplace_back(L"The end of TeraCopy could not be followed: the copy is not checked");
    return followed;
}

void Check(const CopyJob& job, FollowedCopy& followed) {
    win::WindowsLandingTree tree;
    std::vector<std::wstring> folders;
    for (const std::wstring& folder : job.folders)
        if (!followed.byHand || !core::EqualsIgnoreCase(job.record.operation, L"Copy") || tree.folderExists(folder))
            folders.push_back(folder);
    followed.check = core::CheckLanding(folders, job.driveRoot, job.record.operation, job.record.processing, tree);
    followed.record.takeCheck(followed.check);
    const auto lines = core::LandingReportLines(followed.check);
    followed.reportLines.insert(followed.reportLines.end(), lines.begin(), lines.end());
}

// Hands a result over; one that cannot even be made or handed over is lost,
// as with a window gone.
template <typename Make>
void Hand(const FollowedCopyResult& result, Make make) noexcept {
    try {
        result(make());
    } catch (...) {
    }
}

}  // namespace

std::int64_t SecondsNow() noexcept {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void FollowCopyTool(CopyJob job, win::UniqueKernelHandle process, std::wstring executable,
                    const FollowedCopyResult& result, const ThreadStart& start) {
    // Everything the thread uses is its own.
    auto follow = [job, process = std::move(process), executable = std::move(executable), result]() mutable {
        FollowedCopy followed;
        try {
            const auto started = std::chrono::steady_clock::now();
            const win::ProgramEnd end = win::WaitForProgramToEnd(std::move(process), executable);
            const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
            followed.record = job.record;
            followed.runWindow = job.runWindow;
            followed.listFile = job.listFile;
            followed.record.ended = true;
            followed.record.endedAt = SecondsNow();
            followed.record.exitCode = end.exitCode.value_or(0);
            followed.record.exitCodeKnown = end.exitCode.has_value();
            followed.reportLines.push_back(core::ToolEndedLine(took.count(), end.exitCode));
            Check(job, followed);
        } catch (...) {
            Hand(result, [&] { return NotFollowed(job); });
            return;
        }
        Hand(result, [&] { return std::move(followed); });
    };
    const auto ownThread = [](std::function<void()> run) { std::thread(std::move(run)).detach(); };
    // No thread to be had: the copy goes on unfollowed, and its record keeps
    // saying its end was not seen.
    if (!core::StartDetachedThrough(std::move(follow), core::IfNoThread::GoWithout, start ? start : ThreadStart(ownThread)))
        result(NotFollowed(job));
}

void CheckLandingByHand(CopyJob job, const FollowedCopyResult& result, bool askedByUser) {
    auto check = [job, result, askedByUser]() mutable {
        try {
            FollowedCopy followed;
            followed.byHand = askedByUser;
            followed.record = job.record;
            if (!job.record.ended) {
                // The tool of a copy whose end was not seen may still copy.
                (void)win::WaitForProgramToEnd({}, job.record.tool);
                followed.record.ended = true;
                followed.record.endedAt = SecondsNow();
                followed.record.exitCodeKnown = false;
            }
            const std::wstring letter = win::LocateDrive(job.record.drive);
            if (!letter.empty()) job.driveRoot = core::DriveRootOf(letter);
            Check(job, followed);
            result(std::move(followed));
        } catch (...) {
            // A check nobody waits for still ends the following.
            if (!askedByUser) Hand(result, [&] { return NotFollowed(job); });
        }
    };
    // No thread to be had: the user asked and waits for the answer anyway;
    // a check nobody asked for is not made on the window's thread.
    if (!core::StartDetached(std::move(check), askedByUser ? core::IfNoThread::RunHere : core::IfNoThread::GoWithout) &&
        !askedByUser)
        result(NotFollowed(job));
}

std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot) {
    const auto record = win::ReadCopyRecord(project);
    if (!record || (record->drive.serial == 0 && record->drive.label.empty())) return {};
    const core::DriveIdentity target = win::QueryDriveIdentity(driveRoot);
    if (target.serial == record->drive.serial && target.label == record->drive.label) return {};
    return {core::OtherDriveWarning(record->drive, win::LocateDrive(record->drive))};
}

}  // namespace ui
