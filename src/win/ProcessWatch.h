#pragma once
// Waits for a started program to end, together with every other running
// process of the same executable: a program may hand its work to a copy of
// itself that is already running and end at once. Blocking: call it from a
// thread of its own.

#include <cstdint>
#include <optional>
#include <string>

#include "win/UniqueHandle.h"

namespace win {

struct ProgramEnd {
    std::optional<std::uint32_t> exitCode;  // of the started process; none when it could not be read
};

// The started process, opened for watching while its ID still names it (the
// launcher holds it open until its next start); empty when it cannot be.
UniqueKernelHandle OpenForWatching(std::uint32_t processId);

// Waits for the started process (when there is one) and then, until none is
// left, for every process whose image is `executable` (letter case ignored).
ProgramEnd WaitForProgramToEnd(UniqueKernelHandle started, const std::wstring& executable);

// Whether any process but this one runs `executable` now.
bool ProgramIsRunning(const std::wstring& executable);

}  // namespace win
