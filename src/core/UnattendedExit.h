#pragma once
// The exit codes of a copy made from the command line: stable, documented
// in the README and in "/?". Scripts and the Task Scheduler decide on them,
// so a code never says more than was seen: a copy whose files could not be
// checked is never "copied".

#include <cstdint>
#include <optional>
#include <string>

#include "core/LandingCheck.h"

namespace core {

enum class UnattendedExit : int {
    Whole = 0,              // copied (or moved) and every file there; a test ran and ended
    WholeWithWarnings = 1,  // the same, with warnings
    NotWhole = 2,           // copied, but files are missing, differ or could not be read
    NotStarted = 3,         // the project cannot be read, or its configuration failed validation
    ToolFailed = 4,         // the copy tool could not be started, or ended without its files checked
    DriveNotConnected = 5,  // none of the connected drives is the one to copy to
    AlreadyRunning = 6,     // another run of this project is under way
    WrongCommandLine = 7,
    Cancelled = 8,
};

// What "/?" and the README say of each code, and the log's last line.
std::wstring ExitCodeMeaning(UnattendedExit code);
// "Exit code 2: copied, but files are missing, differ or could not be read".
std::wstring ExitCodeLine(UnattendedExit code);

// What was known once the copy tool's processes had all ended.
struct EndedCopy {
    std::wstring operation;                     // as passed to the tool
    std::optional<std::uint32_t> toolExitCode;  // none when it could not be read
    bool driveFound = true;                     // the drive copied to was there for the check
    LandingResult check;
    std::size_t warnings = 0;  // warnings the run logged before and after
};

// The record's verdict as an exit code. A "Test" writes nothing: the tool's
// own word is all there is. A copy or move is whole only when its check found
// every file where it belongs; a tool that reported a failure, or whose
// code could not be read, makes a whole copy one with warnings.
UnattendedExit ExitForEndedCopy(const EndedCopy& copy);

}  // namespace core
