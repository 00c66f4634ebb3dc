#pragma once
// The copy run's checks and file-system work on a thread of their own, so
// that the run window keeps drawing and answering while a run over thousands
// of folders goes on. The run reads its settings and logs its lines exactly
// as on the window's thread; the lines wait in a queue until the window takes
// them. Only the start of the copy tool is left to the window's thread (after
// every line has been shown), so the launcher is never used from two threads.

#include <windows.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/CopyRecord.h"
#include "core/CopyRun.h"
#include "core/LineQueue.h"
#include "win/ResultQueue.h"

namespace ui {

class CopyRunThread {
public:
    // The start the run asked for, to be made through the window's launcher.
    struct Launch {
        std::wstring executable;
        std::wstring parameters;
    };
    struct Outcome {
        std::optional<Launch> launch;
        core::CopyRunResult run;     // what the run found and asked for
        core::DriveIdentity drive;   // the target drive's, when a start was asked for
        std::exception_ptr failure;  // what ended the run early, if anything
        // The log's warnings and errors, without their "Warning: " and "Error: ".
        std::vector<std::wstring> warnings, errors;
    };

    CopyRunThread() = default;
    CopyRunThread(const CopyRunThread&) = delete;
    CopyRunThread& operator=(const CopyRunThread&) = delete;

    // Starts the run; `ended` is queued in the window's `results` when it has
    // ended. `system` (not owned) replaces the machine's own file system when
    // set. The pre-flight measures the folders for at most `preflightBound`.
    void start(core::CopyRunInput input, win::ResultQueue::Sender results, win::ResultQueue::Task ended,
               core::CopyRunSystem* system = nullptr,
               std::chrono::milliseconds preflightBound = core::DefaultPreflightBound);
    // Asked on the run's thread for warnings about the target drive, when set
    // before start, with what the drive answered the pre-flight.
    core::DriveWarnings driveWarnings;
    // The lines logged since the last call, each ended by CR LF.
    std::wstring takeLines() { return lines_.takeText(); }
    // Waits for the thread (it has ended when `ended` runs) and hands over
    // how the run ended.
    Outcome finish();

private:
    void run(const core::CopyRunInput& input, const win::ResultQueue::Sender& results, win::ResultQueue::Task ended,
             core::CopyRunSystem* system, std::chrono::milliseconds preflightBound);

    core::LineQueue lines_;
    Outcome outcome_;
    // Last: joined, also when the window goes without finish(), before the
    // members the thread uses are gone.
    std::jthread thread_;
};

}  // namespace ui
