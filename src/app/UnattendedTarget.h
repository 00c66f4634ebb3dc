#pragma once
// Where and how a copy from the command line goes: the drive it was told,
// else the project's last drive wherever its letter is now, else the stored
// target; and the stored settings with the command line's choices put over
// them, never written back: a script does not change what the user chose.

#include <optional>
#include <string>

#include "core/CopyRun.h"
#include "core/UnattendedCommand.h"
#include "win/Settings.h"

namespace app {

struct TargetChoice {
    std::wstring drive;     // the letter to copy to; empty when none is stored (the run says so)
    std::wstring notFound;  // when the drive is not connected: how the log names it
};

// Asks the drives, bounded (removable, network and unknown ones as the copy
// options list them, and the fixed ones, which answer at once). Blocks.
TargetChoice ChooseUnattendedTarget(const std::wstring& project, const std::optional<core::WantedDrive>& wanted);

class UnattendedSettings final : public core::CopyRunSettings {
public:
    UnattendedSettings(std::wstring drive, std::optional<std::wstring> operation, bool closeTool)
        : drive_(std::move(drive)), operation_(std::move(operation)), closeTool_(closeTool) {}

    std::wstring targetDrive() override { return drive_; }
    std::wstring executablePath() override { return stored_.executablePath(); }
    std::wstring operation() override { return operation_ ? *operation_ : stored_.operation(); }
    std::wstring processing() override { return stored_.processing(); }
    bool closeTeraCopy() override { return closeTool_; }

private:
    win::StoredCopySettings stored_;
    std::wstring drive_;
    std::optional<std::wstring> operation_;
    bool closeTool_;
};

}  // namespace app
