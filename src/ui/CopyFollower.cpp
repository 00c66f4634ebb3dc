#include "ui/CopyFollower.h"

#include <chrono>

#include "core/WallClock.h"
#include "core/CopyRecordText.h"
#include "core/CopyRun.h"
#include "core/DetachedWork.h"
#include "win/Drives.h"
#include "win/KeepAwake.h"
#include "win/LandingTree.h"
#include "win/ProcessWatch.h"
#include "win/Trace.h"

namespace ui {
namespace {

// A follower that could not follow: its record still says the end was not
// seen, and the run's log says why nothing is checked.
FollowedCopy NotFollowed(const CopyJob& job) {
    FollowedCopy followed;
    followed.record = job.record;
    followed.run = job.run;
    followed.listFile = job.listFile;
    followed.reportLines.emplace_back(L"The end of TeraCopy could not be followed: the copy is not checked");
    return followed;
}

// Finds the drive the copy went to, bounded, and sets the job's root to the
// letter it has now; when it is not connected or did not answer, the report
// says so. A drive that says nothing of itself is taken at its letter.
core::DriveFound FindDrive(CopyJob& job, FollowedCopy& followed) {
    const core::DriveIdentity& drive = job.record.drive;
    if (!drive.known()) return core::DriveFound::At;
    const auto recorded = core::DriveLetter::Of(drive.letter);
    const core::DriveChoice choice = core::ChooseDrive(drive, win::AskDrives(recorded ? recorded->letter() : 0),
                                                       recorded ? recorded->name() : std::wstring());
    if (choice.found == core::DriveFound::At) {
        job.driveRoot = core::DriveLetter(choice.letter).root();
        return choice.found;
    }
    followed.reportLines.push_back(core::DriveNotCheckedLine(drive, choice.found));
    return choice.found;
}

void Check(const CopyJob& job, FollowedCopy& followed) {
    win::WindowsLandingTree tree;
    const core::CopyRecord& record = job.record;
    followed.check = followed.byHand ? core::CheckLandingLater(job.folders, record.foldersNotListed(), job.driveRoot,
                                                               record.operation, record.processing, tree)
                                     : core::CheckLanding(job.folders, job.driveRoot, record.operation,
                                                          record.processing, tree);
    // With nothing compared, the record keeps what was known before.
    if (!followed.check.nothingChecked()) followed.record.takeCheck(followed.check);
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
        win::TraceCaught(L"Handing a followed copy's result to the window");
    }
}

}  // namespace

CopyJob RecordedJob(const core::CopyRecord& record) {
    CopyJob job;
    job.record = record;
    job.driveRoot = core::DriveRootOf(record.drive.letter);
    job.folders = record.listed;
    return job;
}

void FollowCopyTool(CopyJob job, win::UniqueKernelHandle process, std::wstring executable,
                    const FollowedCopyResult& result, const ThreadStart& start) {
    // Everything the thread uses is its own.
    auto follow = [job, process = std::move(process), executable = std::move(executable), result]() mutable {
        // The computer stays awake until the check has ended, on every way out.
        const win::KeepSystemAwake awake;
        FollowedCopy followed;
        try {
            const auto started = std::chrono::steady_clock::now();
            // A target that did not answer the pre-flight in time is asked
            // here, while its tool has only just started on it: its check
            // must find that drive, not whichever has its letter by then.
            if (!job.record.drive.known() && !job.driveRoot.empty()) {
                core::DriveIdentity identity = win::QueryDriveIdentity(job.driveRoot);
                if (identity.known()) job.record.drive = std::move(identity);
            }
            const win::ProgramEnd end = win::WaitForProgramToEnd(std::move(process), executable);
            const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
            followed.record = job.record;
            followed.run = job.run;
            followed.listFile = job.listFile;
            followed.record.ended = true;
            followed.record.endedAt = core::SecondsNow();
            followed.record.exitCode = end.exitCode.value_or(0);
            followed.record.exitCodeKnown = end.exitCode.has_value();
            followed.reportLines.push_back(core::ToolEndedLine(took.count(), end.exitCode));
            followed.record.driveAtCheck = FindDrive(job, followed);
            if (followed.record.driveAtCheck == core::DriveFound::At) Check(job, followed);
        } catch (...) {
            win::TraceCaught(L"Following the copy tool to its end");
            Hand(result, [&] { return NotFollowed(job); });
            return;
        }
        Hand(result, [&] { return std::move(followed); });
    };
    // No thread to be had: the copy goes on unfollowed, and its record keeps
    // saying its end was not seen.
    const bool started = start ? core::StartDetachedThrough(std::move(follow), core::IfNoThread::GoWithout, start)
                               : core::StartDetached(std::move(follow), core::IfNoThread::GoWithout);
    if (!started) result(NotFollowed(job));
}

void CheckLandingByHand(CopyJob job, const FollowedCopyResult& result, bool askedByUser) {
    auto check = [job, result, askedByUser]() mutable {
        const win::KeepSystemAwake awake;
        try {
            FollowedCopy followed;
            followed.byHand = askedByUser;
            followed.record = job.record;
            const bool endSeen = job.record.ended;
            if (!endSeen) {
                // The tool of a copy whose end was not seen may still copy.
                (void)win::WaitForProgramToEnd({}, job.record.tool);
                followed.record.ended = true;
                followed.record.endedAt = core::SecondsNow();
                followed.record.exitCodeKnown = false;
            }
            // A drive that cannot be found leaves the check of a copy seen to
            // end as it was; a copy checked for the first time says why not.
            const core::DriveFound found = FindDrive(job, followed);
            if (found == core::DriveFound::At)
                Check(job, followed);
            else if (!endSeen)
                followed.record.driveAtCheck = found;
            result(std::move(followed));
        } catch (...) {
            win::TraceCaught(L"Checking the last copy's landing");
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

}  // namespace ui
