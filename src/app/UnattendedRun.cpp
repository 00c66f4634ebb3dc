#include "app/UnattendedRun.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/UnattendedLog.h"
#include "app/UnattendedTarget.h"
#include "core/WallClock.h"
#include "core/CopyRecord.h"
#include "core/CopyRun.h"
#include "core/IniProjectStore.h"
#include "core/PreflightReport.h"
#include "core/ProjectNames.h"
#include "core/RunLogFiles.h"
#include "core/UnattendedCommand.h"
#include "core/UnattendedExit.h"
#include "ui/CopyFollower.h"
#include "ui/OtherDriveWarning.h"
#include "win/AnsiCodePage.h"
#include "win/CopyHistory.h"
#include "win/CopyRecords.h"
#include "win/CopyRunSystem.h"
#include "win/FileSystem.h"
#include "win/FolderTree.h"
#include "win/KeepAwake.h"
#include "win/Launcher.h"
#include "win/ListFiles.h"
#include "win/NamedMutex.h"
#include "win/ParentConsole.h"
#include "win/ProcessWatch.h"
#include "win/RunLogFile.h"
#include "win/Shell.h"

namespace app {
namespace {

using core::UnattendedExit;

// Where a finished run's record goes: the project's last copy (unless a copy
// started since has taken its place) and, where it is kept, its history.
// As the main window keeps a followed copy's end: a copy onto the same drive
// started since keeps that drive's record; the run's own history entry takes
// the end and the check whatever came since, a test's too.
void RecordFinishedRun(const core::CopyRecord& record) {
    if (core::WritesToTarget(record.operation)) win::WriteFollowedCopyRecord(record);
    win::UpdateCopyHistory(record);
}

std::wstring ErrorText(const std::exception& error) {
    if (const auto* known = dynamic_cast<const core::Error*>(&error)) return known->message();
    return core::DecodeUtf8(error.what());
}

struct Project {
    std::wstring root;
    std::vector<std::wstring> sources;
};

// The project as the window would open it; its problems are lines of the
// log, never boxes.
std::optional<Project> ReadProject(const std::wstring& path, UnattendedLog& log) {
    if (!win::FileExists(path)) {
        log.ErrorOutput(L"Project file \"" + path + L"\" does not exist");
        return std::nullopt;
    }
    if (const std::wstring extension = core::ProjectFileExtension(path); !core::IsProjectExtension(extension)) {
        log.ErrorOutput(core::FormatInvalidExtension(extension));
        return std::nullopt;
    }
    win::AtomicFileAccess files;
    const win::AnsiCodePage codePage;
    core::IniProjectStore store(files, codePage);
    Project project;
    try {
        store.open(path);
        project.root = store.readString(core::RootSection, core::RootDirectoryKey);
        for (const std::wstring& line : store.readSection(core::SourceSection)) {
            if (auto entry = core::SourceEntryFromLine(line)) project.sources.push_back(std::move(*entry));
            else log.WarnOutput(core::FormatInvalidSourceLine(line));
        }
    } catch (const std::exception& error) {
        log.ErrorOutput(L"Project file \"" + path + L"\" cannot be read: " + ErrorText(error));
        return std::nullopt;
    }
    return project;
}

// The shell's start, refused once the run has been cancelled: a copy the
// user stopped before its start must not begin after it.
class CancellableLauncher final : public core::ProgramLauncher {
public:
    explicit CancellableLauncher(const win::ConsoleCancel* cancel) : cancel_(cancel) {}
    core::LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) override {
        if (cancel_ && cancel_->requested()) {
            cancelled = true;
            return {false, L"the run was cancelled", 0};
        }
        return shell_.launch(executable, parameters);
    }
    bool cancelled = false;

private:
    win::ShellLauncher shell_;  // holds the started process until the run ends
    const win::ConsoleCancel* cancel_;
};

// The follower's result, handed over from its thread; the thread may
// outlive a cancelled run, so it holds its share.
struct FollowerResult {
    win::UniqueKernelHandle arrived{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::mutex mutex;
    std::optional<ui::FollowedCopy> followed;
};

class UnattendedCopy {
public:
    UnattendedCopy(const core::UnattendedCommand& command, UnattendedLog& log, const win::ConsoleCancel* cancel)
        : command_(command), log_(log), cancel_(cancel) {}

    UnattendedExit run() {
        const std::wstring project = win::FullPath(command_.project);
        log_.Output(L"Project: " + project);
        const std::optional<Project> read = ReadProject(project, log_);
        if (!read) return UnattendedExit::NotStarted;
        // Runs of other projects, and the main window, go on beside this one.
        win::NamedMutexLock busy = win::NamedMutexLock::acquire(
            L"Global\\Kestomar.Copy." + win::CurrentUserSid() + L"." + core::RecordKeyName(project), 0);
        if (busy.state() == win::NamedMutexLock::State::Busy) {
            log_.ErrorOutput(L"Another run of this project is under way");
            return UnattendedExit::AlreadyRunning;
        }
        const TargetChoice target = ChooseUnattendedTarget(project, command_.drive);
        if (!target.notFound.empty()) {
            log_.ErrorOutput(target.notFound + L" is not connected");
            return UnattendedExit::DriveNotConnected;
        }
        return copy(project, *read, target.drive);
    }

private:
    UnattendedExit copy(const std::wstring& project, const Project& read, const std::wstring& drive) {
        const std::wstring listFile = win::CreateTemporaryFile(L"knt");
        if (listFile.empty()) {
            log_.ErrorOutput(L"The list file could not be made in the temporary folder");
            return UnattendedExit::ToolFailed;
        }
        win::NoteListFile(listFile);
        UnattendedSettings settings(drive, command_.operation, command_.closeTool);
        win::WindowsCopyRunSystem system;
        win::WindowsTreeMeasuring measuring;
        const core::SteadyClock clock;
        const core::Preflight preflight{measuring, clock, core::DefaultPreflightBound, core::DefaultVolumeGrace,
                                        core::DefaultWalkGrace,
                                        [project](const std::wstring& root, const std::optional<core::DriveIdentity>& to) {
                                            return ui::OtherDriveWarnings(project, root, to);
                                        }};
        CancellableLauncher launcher(cancel_);
        core::CopyRunResult result;
        try {
            result = core::PerformCopyRun({read.root, read.sources, listFile}, settings, system, launcher, log_, &preflight);
        } catch (const core::InvalidCopyOptionError& error) {
            log_.ErrorOutput(error.message());
            win::ForgetListFile(listFile);
            return UnattendedExit::NotStarted;
        }
        if (!result.launched) {
            win::ForgetListFile(listFile);
            return UnattendedExit::NotStarted;
        }
        if (!result.launch.started) {
            win::ForgetListFile(listFile);
            return launcher.cancelled ? UnattendedExit::Cancelled : UnattendedExit::ToolFailed;
        }
        return follow(project, result, settings.executablePath(), listFile);
    }

    // Waits for the tool's end and the check, or for the user's Ctrl+C.
    UnattendedExit follow(const std::wstring& project, const core::CopyRunResult& result,
                          const std::wstring& executable, const std::wstring& listFile) {
        ui::CopyJob job;
        core::CopyRecord& record = job.record;
        record.project = project;
        record.startedAt = core::SecondsNow();
        record.operation = result.operation;
        record.processing = result.processing;
        record.drive.letter = std::wstring(1, core::UpperDriveLetter(result.driveRoot.front()));
        if (result.figures && result.figures->volume.identity) record.drive = *result.figures->volume.identity;
        record.folders = result.folders.size();
        if (result.figures) {
            record.files = result.figures->measure.files;
            record.bytes = result.figures->measure.bytes;
        }
        record.listed = result.folders;
        record.tool = executable;
        job.folders = result.folders;
        job.driveRoot = result.driveRoot;
        job.listFile = listFile;
        // The list file is the tool's from now on; a later start removes it
        // once no process of the tool runs.
        win::NoteListFile(listFile, executable);
        const bool recorded = core::WritesToTarget(record.operation);
        if (recorded) win::WriteCopyRecord(record);
        win::AppendCopyHistory({record, true, log_.warningTexts(), {}});

        const win::KeepSystemAwake awake;
        const auto shared = std::make_shared<FollowerResult>();
        if (!shared->arrived) throw core::Error(L"The wait for TeraCopy could not be set up");
        ui::FollowCopyTool(job, win::OpenForWatching(result.launch.processId), executable, [shared](ui::FollowedCopy followed) {
            const std::lock_guard lock(shared->mutex);
            shared->followed = std::move(followed);
            ::SetEvent(shared->arrived.get());
        });
        log_.Output(L"Waiting for TeraCopy to end");
        const HANDLE events[] = {shared->arrived.get(), cancel_ ? cancel_->event() : nullptr};
        const DWORD woke = ::WaitForMultipleObjects(cancel_ ? 2 : 1, events, FALSE, INFINITE);
        if (woke != WAIT_OBJECT_0) {
            log_.Output(L"Cancelled: TeraCopy goes on by itself; its end is not waited for, and the copy is not checked");
            RecordFinishedRun(record);
            return UnattendedExit::Cancelled;
        }
        const std::lock_guard lock(shared->mutex);
        const ui::FollowedCopy& followed = *shared->followed;
        for (const std::wstring& line : followed.reportLines) log_.Output(line);
        RecordFinishedRun(followed.record);
        if (!followed.record.ended) return UnattendedExit::ToolFailed;
        win::ForgetListFile(listFile);
        const std::optional<std::uint32_t> toolExit =
            followed.record.exitCodeKnown ? std::optional<std::uint32_t>(followed.record.exitCode) : std::nullopt;
        return core::ExitForEndedCopy({followed.record.operation, toolExit,
                                       followed.record.driveAtCheck == core::DriveFound::At, followed.check,
                                       log_.warnings()});
    }

    const core::UnattendedCommand& command_;
    UnattendedLog& log_;
    const win::ConsoleCancel* cancel_;
};

// Everything but the console is optional: a run that cannot log or be
// cancelled still copies.
std::optional<win::ConsoleCancel> CancelFromConsole() {
    try {
        return std::optional<win::ConsoleCancel>(std::in_place);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

core::LocalTime StartTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

std::optional<int> RunUnattendedIfAsked() {
    const core::UnattendedCommand command = core::ReadUnattendedCommand(win::CommandLineArguments());
    if (command.kind == core::UnattendedCommand::Kind::NotUnattended) return std::nullopt;
    // No box of the system either: a drive without its disk is a line of the log.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
    win::ParentConsole console;
    if (command.kind == core::UnattendedCommand::Kind::Usage) {
        console.write(core::UnattendedUsage());
        return static_cast<int>(UnattendedExit::Whole);
    }
    std::optional<win::ConsoleCancel> cancel = CancelFromConsole();
    const std::wstring folder = win::LogFolder();
    win::RunLogFile file(folder, core::RunLogFileName(StartTime(), ::GetCurrentProcessId()));
    win::PruneRunLogs(folder);
    UnattendedLog log(console, file);
    log.Output(L"Log file: " + (file.whole() ? file.path() : L"none, it cannot be written in \"" + folder + L"\""));

    UnattendedExit code = UnattendedExit::ToolFailed;
    if (command.kind == core::UnattendedCommand::Kind::Wrong) {
        log.ErrorOutput(command.problem + L" (Kestomar.exe /? shows the usage)");
        code = UnattendedExit::WrongCommandLine;
    } else {
        try {
            // The shell's start needs COM; a single-threaded apartment
            // would make a window of its own.
            const win::ComInit com(COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE);
            code = UnattendedCopy(command, log, cancel ? &*cancel : nullptr).run();
        } catch (const std::exception& error) {
            // Whatever went wrong on the way, it is no success.
            log.ErrorOutput(ErrorText(error));
        }
    }
    const std::wstring last = core::ExitCodeLine(code);
    log.Output(last);
    if (!file.whole()) console.write(last + L" (the log file could not be written)\r\n");
    if (cancel) cancel->finished();
    return static_cast<int>(code);
}

}  // namespace app
