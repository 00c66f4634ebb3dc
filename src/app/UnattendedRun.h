#pragma once
// A copy of a project asked for on the command line ("/copy"), made with no
// window and no box: the run window's checks and pre-flight, the copy tool
// started and waited for, the landing checked and the record written, every
// step a line of the log, and the outcome an exit code (core::UnattendedExit).
// It stands beside the main window: no window is made, no instance is
// looked for, and the start lock is never taken.

#include <optional>

namespace app {

// The exit code of the run the command line asks for; none when the start
// is the window's.
std::optional<int> RunUnattendedIfAsked();

}  // namespace app
