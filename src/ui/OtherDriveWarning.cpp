#include "ui/OtherDriveWarning.h"

#include "core/CopyRecordText.h"
#include "core/FolderPaths.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"

namespace ui {

std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot,
                                             const std::optional<core::DriveIdentity>& target) {
    const auto record = win::ReadCopyRecord(project);
    // A target that did not answer cannot be told from the project's drive.
    if (!record || !record->drive.known() || !target || driveRoot.empty()) return {};
    if (core::SameIdentity(*target, record->drive)) return {};
    // The target has answered already; only the other drives are asked.
    const auto recorded = core::DriveLetter::Of(record->drive.letter);
    const core::DriveChoice choice = core::ChooseDrive(
        record->drive,
        win::AskDrives(recorded ? recorded->letter() : 0, {{core::DriveLetter(driveRoot.front()).letter(), target}}),
        record->drive.letter);
    const std::wstring nowAt = choice.found == core::DriveFound::At ? core::DriveLetter(choice.letter).name() : L"";
    return {core::OtherDriveWarning(record->drive, nowAt)};
}

}  // namespace ui
