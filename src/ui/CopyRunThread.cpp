/*
 * Carries out a copy run on a worker thread, giving it a log and a launcher that record what they
 * are told. Control goes from start() through run() into core::PerformCopyRun, whose messages
 * reach lines_ at once while its findings gather in outcome_. The worker fills outcome_ without a
 * lock, so the owner gets it through finish(), which joins first.
 */
#include "ui/CopyRunThread.h"

#include "win/CopyRunSystem.h"
#include "win/FolderTree.h"
#include "win/Settings.h"

namespace ui {
namespace {

// The warnings and errors are kept besides for the run's history.
class QueuedLog final : public core::CopyRunLog {
public:
    QueuedLog(core::LineQueue& lines, CopyRunThread::Outcome& outcome) : lines_(lines), outcome_(outcome) {}
    void Output(const std::wstring& line) override { lines_.push(line); }
    void ErrorOutput(const std::wstring& msg) override {
        lines_.push(core::FormatErrorLine(msg));
        outcome_.errors.push_back(msg);
    }
    void WarnOutput(const std::wstring& msg) override {
        lines_.push(core::FormatWarningLine(msg));
        outcome_.warnings.push_back(msg);
    }

private:
    core::LineQueue& lines_;
    CopyRunThread::Outcome& outcome_;
};

// Answers each start as a success without making one, so the run's result cannot yet tell whether
// the program started.
class RecordedLaunch final : public core::ProgramLauncher {
public:
    explicit RecordedLaunch(std::optional<CopyRunThread::Launch>& request) : request_(request) {}
    // The start itself is the window's, which reports how it went.
    core::LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) override {
        request_ = CopyRunThread::Launch{executable, parameters};
        return {true, {}, 0};
    }

private:
    std::optional<CopyRunThread::Launch>& request_;
};

}  // namespace

void CopyRunThread::start(core::CopyRunInput input, win::ResultQueue::Sender results, win::ResultQueue::Task ended,
                          core::CopyRunSystem* system, std::chrono::milliseconds preflightBound) {
    // The thread keeps its own moved copies of the arguments, so run()'s references outlast
    // start(). `system` is copied as a bare pointer: what it points to must outlive the run.
    thread_ = std::jthread(&CopyRunThread::run, this, std::move(input), std::move(results), std::move(ended), system,
                           preflightBound);
}

void CopyRunThread::run(const core::CopyRunInput& input, const win::ResultQueue::Sender& results,
                        win::ResultQueue::Task ended, core::CopyRunSystem* system,
                        std::chrono::milliseconds preflightBound) {
    try {
        win::StoredCopySettings settings;
        win::WindowsCopyRunSystem ownSystem;
        QueuedLog log(lines_, outcome_);
        RecordedLaunch launcher(outcome_.launch);
        win::WindowsTreeMeasuring measuring;
        const core::SteadyClock clock;
        const core::Preflight preflight{measuring, clock, preflightBound, core::DefaultVolumeGrace, core::DefaultWalkGrace,
                                        driveWarnings};
        outcome_.run = core::PerformCopyRun(input, settings, system ? *system : ownSystem, launcher, log, &preflight);
        // The drive was asked once, within the pre-flight's bound: one that did
        // not answer is recorded by its letter alone.
        if (outcome_.launch) {
            const auto& figures = outcome_.run.figures;
            if (figures && figures->volume.identity) outcome_.drive = *figures->volume.identity;
            else if (!outcome_.run.driveRoot.empty())
                outcome_.drive.letter = core::DriveLetter(outcome_.run.driveRoot.front()).name();
        }
    } catch (...) {
        // An exception leaving the thread's function would end the program. A launch recorded
        // before the throw stays in the outcome, and `ended` is still sent.
        outcome_.failure = std::current_exception();
    }
    (void)results.send(std::move(ended));
}

CopyRunThread::Outcome CopyRunThread::finish() {
    // Not joinable before start() or after an earlier finish(), where join() would throw.
    if (thread_.joinable()) thread_.join();
    return std::move(outcome_);
}

}  // namespace ui
