#pragma once
// Follows a started copy tool to its end and checks what landed, on threads
// that are never joined: the program may end at any moment meanwhile, and a
// way out never waits for a copy it does not control. What was found is
// handed to a function the caller gives, on the worker's thread (the main
// window queues it for its own thread in its win::ResultQueue); a window
// gone by then loses it.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyRecord.h"
#include "core/WallClock.h"
#include "win/UniqueHandle.h"

namespace ui {

// What the copy tool was asked to do, and where.
struct CopyJob {
    core::CopyRecord record;            // as it stood when the tool started
    std::vector<std::wstring> folders;  // written to the list file; for a check by hand, the ones its record kept
    std::wstring driveRoot;             // "E:\"; for a check by hand, found again from the record's drive
    std::uint64_t run = 0;              // the run whose window's log hears of the end, while it is open; 0 for none
    std::wstring listFile;              // the list file the tool was given
};

// The copy a record describes, to be checked again: its folders as the record
// kept them, on its drive's letter until the drive is found.
CopyJob RecordedJob(const core::CopyRecord& record);

struct FollowedCopy {
    core::CopyRecord record;  // with the end, the exit code and the check
    core::LandingResult check;
    std::vector<std::wstring> reportLines;  // for the run's log: the tool's end, then the check
    bool byHand = false;                    // a check the user asked for, with no tool to follow
    std::uint64_t run = 0;                  // the job's
    std::wstring listFile;                  // the job's
};

// Called once with what was found, on the worker's thread (or the caller's,
// when no thread could be had).
using FollowedCopyResult = std::function<void(FollowedCopy)>;
// Starts a thread that runs its argument, or throws std::system_error; the
// system's own unless a test has none to give.
using ThreadStart = std::function<void(std::function<void()>)>;

// Waits for `process` (when there is one) and every other process of
// `executable`, then checks the landing and hands the result to `result`.
// When the end cannot be followed (no thread, or a failure on the way), the
// result still comes, with the record's end not seen.
void FollowCopyTool(CopyJob job, win::UniqueKernelHandle process, std::wstring executable,
                    const FollowedCopyResult& result, const ThreadStart& start = {});

// Checks the landing of a copy made before, on the drive of its record
// wherever that drive's letter is now, of the folders its record kept (for
// "Copy", the ones no longer there are left unchecked). A copy whose end was
// not seen is checked once no process of its record's tool runs, and then
// counts as ended with its exit code unknown; unless the user asked, the
// result is the follower's, not one to show in a box.
void CheckLandingByHand(CopyJob job, const FollowedCopyResult& result, bool askedByUser = true);

// The records' time, as the units that take the follower's results use it.

}  // namespace ui
