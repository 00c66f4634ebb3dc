#pragma once
// Follows a started copy tool to its end and checks what landed, on threads
// that are never joined: the program may end at any moment meanwhile, and a
// way out never waits for a copy it does not control. What was found is
// posted to a window, which takes it with TakeFollowedCopy; a window gone by
// then loses it.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyRecord.h"
#include "win/UniqueHandle.h"

namespace ui {

// What the copy tool was asked to do, and where.
struct CopyJob {
    core::CopyRecord record;            // as it stood when the tool started
    std::vector<std::wstring> folders;  // written to the list file; for a check by hand, the ones its record kept
    std::wstring driveRoot;             // "E:\"; for a check by hand, found again from the record's drive
    HWND runWindow = nullptr;           // the run window whose log hears of the end, while it is open
};

struct FollowedCopy {
    core::CopyRecord record;  // with the end, the exit code and the check
    core::LandingResult check;
    std::vector<std::wstring> reportLines;  // for the run's log: the tool's end, then the check
    bool byHand = false;                    // a check the user asked for, with no tool to follow
    HWND runWindow = nullptr;
};

// Waits for `process` and every other process of `executable`, then checks
// the landing and posts `message` with the result in its LPARAM.
void FollowCopyTool(CopyJob job, win::UniqueKernelHandle process, std::wstring executable, HWND window,
                    UINT message);

// Checks the landing of a copy made before, on the drive of its record
// wherever that drive's letter is now, of the folders its record kept (for
// "Copy", the ones no longer there are left unchecked).
void CheckLandingByHand(CopyJob job, HWND window, UINT message);

// The pre-flight's warning when the target drive (as it answered the
// pre-flight) is not the drive the project was last copied to; none when it
// is, or nothing is known of either. Asks the other drives, bounded: call it
// off the window's thread.
std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot,
                                             const std::optional<core::DriveIdentity>& target);

// The result a posted message carries; call once per message.
std::unique_ptr<FollowedCopy> TakeFollowedCopy(LPARAM lParam) noexcept;

// Seconds since 1970-01-01 UTC.
std::int64_t SecondsNow() noexcept;

}  // namespace ui
