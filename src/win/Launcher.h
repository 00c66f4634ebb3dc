#pragma once
// Starts programs through the shell without waiting for them.

#include "core/CopyRun.h"
#include "win/UniqueHandle.h"

namespace win {

// ShellExecuteExW with the verb "Open", a normally shown window, no working
// folder and no owner; the shell's own error messages are suppressed, and a
// failed start is reported with the system's reason. The last started
// process stays open until the next start or the launcher's end, so that its
// ID names that process (and no later one) for whoever watches it meanwhile.
class ShellLauncher final : public core::ProgramLauncher {
public:
    core::LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) override;
    // The last started process; null when none was started or the shell
    // handed the request on without one.
    HANDLE lastProcess() const noexcept { return lastProcess_.get(); }

private:
    UniqueKernelHandle lastProcess_;
};

}  // namespace win
