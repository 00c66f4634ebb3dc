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

// Finds the drive the copy went to, bounded, and sets the job's root to the
// letter it has now; when it is not connected or did not answer, the report
// says so. A drive that says nothing of itself is taken at its letter.
core::DriveFound FindDrive(CopyJob& job, FollowedCopy& followed) {
    const core::DriveIdentity& drive = job.record.drive;
    if (!core::HasIdentity(drive)) return core::DriveFound::At;
    const wchar_t letter = drive.letter.empty() ? 0 : drive.letter.front();
    const core::DriveChoice choice =
        core::ChooseDrive(drive, win::AskDrives(letter), std::wstring(1, core::UpperDriveLetter(letter)));
    if (choice.found == core::DriveFound::At) {
        job.driveRoot = core::DriveRootOf(std::wstring(1, choice.letter));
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
            followed->record.driveAtCheck = FindDrive(job, *followed);
            if (followed->record.driveAtCheck == core::DriveFound::At) Check(job, *followed);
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
            auto followed = std::make_unique<FollowedCopy>();
            followed->byHand = true;
            followed->record = job.record;
            // A drive that cannot be found leaves the record as it was.
            if (FindDrive(job, *followed) == core::DriveFound::At) Check(job, *followed);
            Post(window, message, std::move(followed));
        } catch (...) {
        }
    };
    // No thread to be had: the user asked and waits for the answer anyway.
    (void)core::StartDetached(std::move(check), core::IfNoThread::RunHere);
}

std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot,
                                             const std::optional<core::DriveIdentity>& target) {
    const auto record = win::ReadCopyRecord(project);
    // A target that did not answer cannot be told from the project's drive.
    if (!record || !core::HasIdentity(record->drive) || !target || driveRoot.empty()) return {};
    if (core::SameIdentity(*target, record->drive)) return {};
    // The target has answered already; only the other drives are asked.
    const wchar_t recorded = record->drive.letter.empty() ? 0 : record->drive.letter.front();
    const core::DriveChoice choice = core::ChooseDrive(
        record->drive, win::AskDrives(recorded, {{core::UpperDriveLetter(driveRoot.front()), target}}),
        record->drive.letter);
    const std::wstring nowAt = choice.found == core::DriveFound::At ? std::wstring(1, choice.letter) : L"";
    return {core::OtherDriveWarning(record->drive, nowAt)};
}

std::unique_ptr<FollowedCopy> TakeFollowedCopy(LPARAM lParam) noexcept {
    return std::unique_ptr<FollowedCopy>(reinterpret_cast<FollowedCopy*>(lParam));
}

}  // namespace ui
