#include "ui/OtherDriveWarning.h"

#include "core/CopyRecordText.h"
#include "core/CopyRun.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"

namespace ui {

std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot,
                                             const std::optional<core::DriveIdentity>& target) {
    const auto record = win::ReadCopyRecord(project);
    // A target that did not answer cannot be told from the project's drive.
    if (!record || !core::HasIdentity(record->drive) || !target || driveRoot.empty()) return {};
    if (core::SameIdentity(*target, record->drive)) return {};
    // The target has answered already; only the other drives are asked.
    const wchar_t recorded = record->drive.letter.empty() ? 0 : record->drive.letter.front();
    const core::DriveChoice choice = core::ChooseDrive(
        record->drive, win::AskDrives(recorded, {{core::UpperDriveLetter(driveRoot.front()), target}}),
        record->drive.letter);
    const std::wstring nowAt = choice.found == core::DriveFound::At ? std::wstring(1, choice.letter) : L"";
    return {core::OtherDriveWarning(record->drive, nowAt)};
}

}  // namespace ui
