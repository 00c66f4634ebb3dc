#include "ui/CopyFollower.h"

#include <chrono>

#include "core/CopyRun.h"
#include "core/DetachedWork.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"
#include "win/LandingTree.h"
#include "win/ProcessWatch.h"

namespace ui {
namespace {

void Post(HWND window, UINT message, std::unique_ptr<FollowedCopy> followed) {
    // Once posted, the message's handler owns it.
    if (::PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(followed.get()))) (void)followed.release();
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

}  // namespace

std::int64_t SecondsNow() noexcept {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void FollowCopyTool(CopyJob job, win::UniqueKernelHandle process, std::wstring executable, HWND window, UINT message) {
    // Everything the thread uses is its own.
    auto follow = [job = std::move(job), process = std::move(process), executable = std::move(executable), window,
                   message]() mutable {
        try {
            const auto started = std::chrono::steady_clock::now();
            const win::ProgramEnd end = win::WaitForProgramToEnd(std::move(process), executable);
            const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
            auto followed = std::make_unique<FollowedCopy>();
            followed->record = job.record;
            followed->runWindow = job.runWindow;
            followed->record.ended = true;
            followed->record.endedAt = SecondsNow();
            followed->record.exitCode = end.exitCode.value_or(0);
            followed->reportLines.push_back(core::ToolEndedLine(took.count(), followed->record.exitCode));
            Check(job, *followed);
            Post(window, message, std::move(followed));
        } catch (...) {
            // Nothing to tell anyone: the record keeps saying the end was not seen.
        }
    };
    // No thread to be had: the copy goes on unfollowed, and its record keeps
    // saying its end was not seen.
    (void)core::StartDetached(std::move(follow), core::IfNoThread::GoWithout);
}

void CheckLandingByHand(CopyJob job, HWND window, UINT message) {
    auto check = [job = std::move(job), window, message]() mutable {
        try {
            const std::wstring letter = win::LocateDrive(job.record.drive);
            if (!letter.empty()) job.driveRoot = core::DriveRootOf(letter);
            auto followed = std::make_unique<FollowedCopy>();
            followed->byHand = true;
            followed->record = job.record;
            Check(job, *followed);
            Post(window, message, std::move(followed));
        } catch (...) {
        }
    };
    // No thread to be had: the user asked and waits for the answer anyway.
    (void)core::StartDetached(std::move(check), core::IfNoThread::RunHere);
}

std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot) {
    const auto record = win::ReadCopyRecord(project);
    if (!record || (record->drive.serial == 0 && record->drive.label.empty())) return {};
    const core::DriveIdentity target = win::QueryDriveIdentity(driveRoot);
    if (target.serial == record->drive.serial && target.label == record->drive.label) return {};
    return {core::OtherDriveWarning(record->drive, win::LocateDrive(record->drive))};
}

std::unique_ptr<FollowedCopy> TakeFollowedCopy(LPARAM lParam) noexcept {
    return std::unique_ptr<FollowedCopy>(reinterpret_cast<FollowedCopy*>(lParam));
}

}  // namespace ui
