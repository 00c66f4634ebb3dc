/*
 * Decides the exit code of an unattended copy once it has ended and puts exit codes into words.
 * ExitForEndedCopy weighs the operation, the tool's own exit code, the warnings and the check of
 * the files; ExitCodeMeaning gives the text that ExitCodeLine prefixes with the number.
 */
#include "core/UnattendedExit.h"

#include "core/PreflightReport.h"

namespace core {

std::wstring ExitCodeMeaning(UnattendedExit code) {
    switch (code) {
    case UnattendedExit::Whole: return L"copied (or moved) and every file there";
    case UnattendedExit::WholeWithWarnings: return L"copied (or moved) and every file there, with warnings";
    case UnattendedExit::NotWhole: return L"copied, but files are missing, differ or could not be read";
    case UnattendedExit::NotStarted:
        return L"not started: the project cannot be read or its configuration failed validation";
    case UnattendedExit::ToolFailed:
        return L"the copy tool could not be started, or ended without its files being checked";
    case UnattendedExit::DriveNotConnected: return L"the drive is not connected";
    case UnattendedExit::AlreadyRunning: return L"another run of this project is under way";
    case UnattendedExit::WrongCommandLine: return L"the command line is wrong";
    case UnattendedExit::Cancelled: return L"cancelled";
    }
    // Reached for a number that matches no case, which a cast from int can produce.
    return L"failed";
}

std::wstring ExitCodeLine(UnattendedExit code) {
    return L"Exit code " + std::to_wstring(static_cast<int>(code)) + L": " + ExitCodeMeaning(code);
}

UnattendedExit ExitForEndedCopy(const EndedCopy& copy) {
    // A missing exit code counts as not fine, so it rules out Whole below but does not by itself
    // mean failure.
    const bool toolSaidFine = copy.toolExitCode && *copy.toolExitCode == 0;
    if (!WritesToTarget(copy.operation)) {
        // The test compared the files itself: a failure it reports is theirs.
        if (copy.toolExitCode && *copy.toolExitCode != 0) return UnattendedExit::NotWhole;
        return toolSaidFine && copy.warnings == 0 ? UnattendedExit::Whole : UnattendedExit::WholeWithWarnings;
    }
    // This comes before the verdict on the files, because allThere() tells something only when a
    // check really looked at files.
    if (!copy.driveFound || !copy.check.checked || copy.check.nothingChecked()) return UnattendedExit::ToolFailed;
    if (!copy.check.allThere()) return UnattendedExit::NotWhole;
    // For a copy or move the files decide: if all are there, a nonzero tool code only turns Whole
    // into WholeWithWarnings.
    return toolSaidFine && copy.warnings == 0 ? UnattendedExit::Whole : UnattendedExit::WholeWithWarnings;
}

}  // namespace core
