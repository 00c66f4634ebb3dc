#pragma once
// The command line of a copy made with no one at the screen (from a script
// or the Task Scheduler):
//
//     Kestomar.exe /copy <project file> [/drive <label, serial or letter>]
//                  [/operation Copy|Move|Test] [/noclose]
//
// Switches also start with "-" and are read in any letter case. Any start
// whose first argument is not "/copy" or "/?" is the window's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DriveIdentity.h"

namespace core {

// The drive a run was told to copy to. A text of eight hexadecimal digits
// (with or without the dash after the fourth) names a serial number, but may
// also be a label: either matches.
struct WantedDrive {
    wchar_t letter = 0;  // upper case; 0 when the text is no drive letter
    std::optional<std::uint32_t> serial;
    std::wstring label;  // the text as given, unless it is a letter
};

// "E", "e:" or "E:\" is a letter; anything else names a label or a serial.
WantedDrive ReadWantedDrive(std::wstring_view text);
// Whether a drive that answered is the one wanted (a letter by its letter
// only; else the serial number, then the label, letter case ignored).
bool IsWantedDrive(const WantedDrive& wanted, const DriveAnswer& answer) noexcept;
// The first drive that is the wanted one, a serial number's match before a
// label's; 0 when none of them is.
wchar_t FindWantedDrive(const WantedDrive& wanted, const std::vector<DriveAnswer>& drives);

struct UnattendedCommand {
    enum class Kind {
        NotUnattended,  // the window's start
        Usage,          // "/?": the usage is printed
        Copy,           // a copy to make
        Wrong,          // a command line that cannot be carried out: `problem` says why
    };
    Kind kind = Kind::NotUnattended;
    std::wstring project;                   // as given; made absolute by the caller
    std::optional<WantedDrive> drive;       // none: the project's last drive, else the stored target
    std::optional<std::wstring> operation;  // "Copy", "Move" or "Test"; none: the stored one
    bool closeTool = true;                  // false with /noclose: the copy tool stays open at its end
    std::wstring problem;
};

// Reads the arguments that follow the program's name.
UnattendedCommand ReadUnattendedCommand(const std::vector<std::wstring>& arguments);

// What "/?" prints: the command, its switches and every exit code.
std::wstring UnattendedUsage();

}  // namespace core
