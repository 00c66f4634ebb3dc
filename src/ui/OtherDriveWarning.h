#pragma once
// The pre-flight's warning that the target is not the drive the project was
// last copied to.

#include <optional>
#include <string>
#include <vector>

#include "core/DriveIdentity.h"

namespace ui {

// The warning when the target drive (as it answered the pre-flight) is not
// the drive the project was last copied to; none when it is, or nothing is
// known of either. Asks the other drives, bounded: call it off the window's
// thread.
std::vector<std::wstring> OtherDriveWarnings(const std::wstring& project, const std::wstring& driveRoot,
                                             const std::optional<core::DriveIdentity>& target);

}  // namespace ui
