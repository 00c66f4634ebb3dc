#pragma once
// Starts programs through the shell without waiting for them.

#include "core/CopyRun.h"

namespace win {

// ShellExecuteExW with the verb "Open", a normally shown window, no working
// folder and no owner; the shell's own error messages are suppressed and a
// failed start is not reported. The process handle asked for is closed at
// once: the program is never watched.
class ShellLauncher final : public core::ProgramLauncher {
public:
    void launch(const std::wstring& executable, const std::wstring& parameters) override;
};

}  // namespace win
