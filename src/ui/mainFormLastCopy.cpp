#include "ui/mainForm.h"

// The main window's part in knowing that a copy landed: the started copy
// tool followed to its end, the landing checked (also by hand), the project's
// record per drive kept in the settings store and its lines shown, and how
// often the project is due for a copy. A record that cannot
// be read or written is let go: it never stops a run, an open or a way out.

#include "core/WallClock.h"
#include "core/CopyRecordText.h"
#include "core/CopyRun.h"
#include "core/Error.h"
#include "core/FolderPaths.h"
#include "core/PreflightReport.h"
#include "ui/CopyFollower.h"
#include "ui/processingForm.h"
#include "win/CopyHistory.h"
#include "win/CopyRecords.h"
#include "win/ListFiles.h"
#include "win/MessageBoxes.h"
#include "win/ProcessWatch.h"
#include "win/Settings.h"

namespace ui {

void TfrmMain::followCopyTool(const core::LaunchOutcome& launch, const CopyRunThread::Outcome& outcome) {
    bool followed = false;
    try {
        followTool(launch, outcome, followed);
    } catch (const std::exception&) {
        // The tool has started all the same; only its end goes unseen.
        if (followed) lastCopy_.followed(session_.ProjectFileName, false);
        showLastCopy();
    }
}

void TfrmMain::followTool(const core::LaunchOutcome& launch, const CopyRunThread::Outcome& outcome, bool& followed) {
    CopyJob job;
    core::CopyRecord& record = job.record;
    record.project = session_.ProjectFileName;  // empty, and not recorded, while untitled
    record.startedAt = core::SecondsNow();
    record.operation = outcome.run.operation;
    record.processing = outcome.run.processing;
    record.drive = outcome.drive;
    record.folders = outcome.run.folders.size();
    if (outcome.run.figures) {
        record.files = outcome.run.figures->measure.files;
        record.bytes = outcome.run.figures->measure.bytes;
    }
    record.listed = outcome.run.folders;
    job.folders = outcome.run.folders;
    job.driveRoot = outcome.run.driveRoot;
    job.run = activeRun_ ? runsShown_ : 0;
    const std::wstring executable = outcome.launch ? outcome.launch->executable : std::wstring();
    record.tool = executable;
    // The list file is the tool's from now on.
    job.listFile = session_.TemporaryFileName;
    listFileWithTool_ = true;
    win::NoteListFile(job.listFile, executable);
    // Every run is kept in the history, a test too; its end and check follow.
    if (!record.project.empty()) win::AppendCopyHistory({record, true, outcome.warnings, {}});
    // A test writes nothing to the drive: what is known of the last copy stays.
    if (!record.project.empty() && core::WritesToTarget(record.operation)) {
        win::WriteCopyRecord(record);
        lastCopy_.followed(record.project, true);
        followed = true;
    }
    showLastCopy();
    // From here on the result comes, also when the end cannot be followed.
    FollowCopyTool(std::move(job), win::OpenForWatching(launch.processId), executable, followedCopies());
    followed = false;
}

// The followers' results, run on the window's thread from its queue.
std::function<void(FollowedCopy)> TfrmMain::followedCopies() {
    return [results = results_.sender(), this](FollowedCopy followed) {
        (void)results.send([this, followed = std::move(followed)] { copyFollowed(followed); });
    };
}

void TfrmMain::copyFollowed(const FollowedCopy& followed) {
    const core::CopyRecord& record = followed.record;
    const bool recorded = core::WritesToTarget(record.operation);
    if (!followed.byHand && recorded) lastCopy_.followed(record.project, false);
    if (recorded) win::WriteFollowedCopyRecord(record);
    // The run's own entry, whatever came since: a failure stays one.
    if (!record.project.empty()) win::UpdateCopyHistory(record, followed.byHand);
    if (activeRun_ && followed.run == runsShown_) activeRun_->appendLines(followed.reportLines);
    showLastCopy();
    if (record.ended && !followed.listFile.empty()) {
        // The tool is done with its list file: the session's is written again
        // by the next run, any other goes.
        if (followed.listFile != session_.TemporaryFileName) {
            win::ForgetListFile(followed.listFile);
        } else {
            listFileWithTool_ = false;
            win::NoteListFile(followed.listFile);
        }
    }
    // A copy still running when another start ended may have been its tool.
    if (record.ended) removeListFilesLeftBehind();
    if (followed.byHand) {
        // Nothing compared: the record's word from before is not this check's.
        std::wstring text = followed.check.nothingChecked() ? L"" : core::LastCopyText(record, core::SecondsNow(), false);
        for (const std::wstring& line : followed.reportLines) text += (text.empty() ? L"" : L"\n") + line;
        win::ShowInformation(text);
    }
}

// A copy of the open project whose end no start of the program saw is
// checked once its tool's processes are gone; meanwhile the line says it
// goes on.
void TfrmMain::checkCopyWhoseEndWasNotSeen() {
    const auto record = win::ReadCopyRecord(session_.ProjectFileName);
    if (!record || record->ended || record->tool.empty() || lastCopy_.isFollowed(record->project)) return;
    lastCopy_.followed(record->project, true);
    showLastCopy();
    CheckLandingByHand(RecordedJob(*record), followedCopies(), false);
}

namespace {

// The tool of a copy whose end was not seen, as far as it is known.
std::wstring ToolOf(const core::CopyRecord& record) {
    return record.tool.empty() ? win::settings::ReadExecutablePath(L"") : record.tool;
}

}  // namespace

void TfrmMain::menuCheckLastCopyClick() {
    const auto record = win::ReadCopyRecord(session_.ProjectFileName);
    if (!record ||
        (!record->ended && (lastCopy_.isFollowed(record->project) || win::ProgramIsRunning(ToolOf(*record))))) {
        win::ShowInformation(record ? L"The last copy of this project has not ended yet" : L"This project has not been copied yet");
        return;
    }
    // The copy the record describes, whatever the list holds now.
    CheckLandingByHand(RecordedJob(*record), followedCopies());
}

// The folders as the list names them now: only names are compared, the
// folders are not looked at.
std::vector<std::wstring> TfrmMain::listedFolders() {
    std::vector<std::wstring> folders;
    const std::wstring root = rootText();
    for (const std::wstring& name : listSourceDirectories_.items())
        if (auto path = core::SourcePathIfValid(root, name)) folders.push_back(std::move(*path));
    return folders;
}

void TfrmMain::menuCopyIntervalPopup() {
    const std::wstring& project = session_.ProjectFileName;
    menuCopyInterval_.update(project.empty() ? core::CopyInterval{} : win::ReadCopyInterval(project), !project.empty());
}

void TfrmMain::menuCopyIntervalClick(const core::CopyInterval& interval) {
    // An untitled project has no records to be due: its choices are disabled.
    if (session_.ProjectFileName.empty()) return;
    if (!win::WriteCopyInterval(session_.ProjectFileName, interval))
        throw core::Error(L"Failed to set data for 'CopyIntervalDays'");
    showLastCopy();
}

void TfrmMain::showLastCopy() {
    lastCopy_.show(session_.ProjectFileName, [this] { return listedFolders(); });
}

void TfrmMain::showFoldersAgainstLastCopy() {
    lastCopy_.foldersChanged(session_.ProjectFileName, [this] { return listedFolders(); });
}

}  // namespace ui
