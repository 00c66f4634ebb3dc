#include "ui/mainForm.h"

// The main window's part in the project's history: a run that ended before
// its tool started is kept as one (the followed runs are kept where they are
// followed, in mainFormLastCopy.cpp), and File > Copy History shows them.

#include "core/WallClock.h"
#include "core/CopyRun.h"
#include "ui/historyForm.h"
#include "win/CopyHistory.h"
#include "win/Settings.h"

namespace ui {
namespace {

// Why the tool did not start, in the run log's words.
std::vector<std::wstring> WhyNotStarted(const CopyRunThread::Outcome& outcome,
                                        const std::optional<core::LaunchOutcome>& launch) {
    std::vector<std::wstring> problems = outcome.errors;
    if (launch && !launch->started) problems.push_back(core::LaunchFailureMessage(launch->failure));
    if (outcome.failure) {
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const core::Error& error) {
            problems.push_back(error.message());
        } catch (...) {
            problems.emplace_back(L"The run ended on an error");
        }
    }
    return problems;
}

}  // namespace

void TfrmMain::runEndedWithoutTool(const CopyRunThread::Outcome& outcome,
                                   const std::optional<core::LaunchOutcome>& launch, std::int64_t startedAt) {
    if (session_.ProjectFileName.empty()) return;
    core::CopyHistoryEntry entry;
    entry.toolStarted = false;
    entry.warnings = outcome.warnings;
    entry.problems = WhyNotStarted(outcome, launch);
    core::CopyRecord& run = entry.run;
    run.project = session_.ProjectFileName;
    run.startedAt = startedAt;
    run.ended = true;
    run.endedAt = core::SecondsNow();
    run.exitCodeKnown = false;
    try {
        // What the run did not get to read is what it would have used.
        run.operation =
            outcome.run.operation.empty() ? win::settings::ReadOperation(core::DefaultOperation) : outcome.run.operation;
        run.processing = outcome.run.processing.empty() ? win::settings::ReadProcessing(core::DefaultProcessing)
                                                        : outcome.run.processing;
        run.drive = outcome.drive.known() ? outcome.drive : win::settings::ReadTargetDriveIdentity();
        if (run.drive.letter.empty()) run.drive.letter = win::settings::ReadTargetDrive(L"").substr(0, 1);
    } catch (const std::exception&) {
        // A setting that cannot be read is named by the run's own errors; the run is kept without it.
    }
    run.folders = static_cast<std::uint64_t>(outcome.run.written > 0 ? outcome.run.written : 0);
    if (outcome.run.figures) {
        run.files = outcome.run.figures->measure.files;
        run.bytes = outcome.run.figures->measure.bytes;
    }
    win::AppendCopyHistory(entry);
}

void TfrmMain::menuCopyHistoryClick() {
    TfrmCopyHistory history;
    history.ProjectPath = session_.ProjectFileName;
    history.Runs = win::ReadCopyHistory(session_.ProjectFileName);
    history.CopyFollowed = !session_.ProjectFileName.empty() && lastCopy_.isFollowed(session_.ProjectFileName);
    history.showModal(hwnd());
}

}  // namespace ui
