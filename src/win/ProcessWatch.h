#pragma once
// Waits for a started program to end, together with every other running
// process of the same executable: a program may hand its work to a copy of
// itself that is already running and end at once. Blocking: call it from a
// thread of its own.

#include <cstdint>
#include <optional>
#include <string>

namespace win {

struct ProgramEnd {
    std::optional<std::uint32_t> exitCode;  // of the started process; none when it could not be read
};

// Waits for the process `processId` (which must still be open somewhere in
// this process, so that its ID is not reused) and then, until none is left,
// for every process whose image is `executable` (letter case ignored).
ProgramEnd WaitForProgramToEnd(std::uint32_t processId, const std::wstring& executable);

}  // namespace win
