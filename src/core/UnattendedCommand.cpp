/*
 * Turns the program's arguments into a command and matches the drive asked for against the drives
 * that answered. ReadUnattendedCommand decides from the first argument whether the run is
 * unattended at all, then walks the switches and stops at the first problem. A /drive value goes
 * through ReadWantedDrive, whose result is what FindWantedDrive and IsWantedDrive compare with the
 * answers. Nothing is kept between calls: each result carries all that was read.
 */
#include "core/UnattendedCommand.h"

#include "core/CopyRun.h"
#include "core/TextCase.h"
#include "core/UnattendedExit.h"

namespace core {
namespace {

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

std::optional<unsigned> HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<unsigned>(c - L'0');
    if (c >= L'a' && c <= L'f') return static_cast<unsigned>(c - L'a' + 10);
    if (c >= L'A' && c <= L'F') return static_cast<unsigned>(c - L'A' + 10);
    return std::nullopt;
}

// Eight hexadecimal digits.
std::optional<std::uint32_t> ReadSerial(std::wstring_view text) {
    // Eight digits of four bits fill the 32-bit result exactly, so the shift below drops nothing;
    // shorter or longer text is no serial number.
    if (text.size() != 8) return std::nullopt;
    std::uint32_t serial = 0;
    for (const wchar_t c : text) {
        const auto digit = HexDigit(c);
        if (!digit) return std::nullopt;
        serial = serial << 4 | *digit;
    }
    return serial;
}

// "/name" or "-name", any letter case.
bool IsSwitch(std::wstring_view argument, std::wstring_view name) {
    // The length is compared first, so an empty argument fails before its first character is read.
    return argument.size() == name.size() + 1 && (argument[0] == L'/' || argument[0] == L'-') &&
           EqualsIgnoreCase(argument.substr(1), name);
}

// Used where a project file or a value is expected. Only "/" counts, so a file or label may begin
// with "-", and a lone "/" is not taken for a switch.
bool LooksLikeSwitch(std::wstring_view argument) {
    return argument.size() > 1 && argument[0] == L'/';
}

// Starts from a fresh command, so nothing read before the problem (project, drive, operation)
// reaches the caller.
UnattendedCommand Wrong(std::wstring problem) {
    UnattendedCommand command;
    command.kind = UnattendedCommand::Kind::Wrong;
    command.problem = std::move(problem);
    return command;
}

}  // namespace

WantedDrive ReadWantedDrive(std::wstring_view text) {
    WantedDrive wanted;
    // Only the shape is tested here; the character itself is checked next, so "7" or "7:" goes on
    // to be a label.
    const bool letterOnly = text.size() == 1 || (text.size() == 2 && text[1] == L':') ||
                            (text.size() == 3 && text[1] == L':' && text[2] == L'\\');
    if (!text.empty() && letterOnly && IsLetter(text[0])) {
        wanted.letter = UpperDriveLetter(text[0]);
        return wanted;
    }
    // "1234-ABCD" as the system shows it, or its eight digits alone.
    std::wstring digits(text);
    // "1234-ABCD" becomes "1234ABCD" and reads as 0x1234ABCD, while the label below keeps the dash
    // as typed.
    if (digits.size() == 9 && digits[4] == L'-') digits.erase(4, 1);
    wanted.serial = ReadSerial(digits);
    wanted.label = std::wstring(text);
    return wanted;
}

bool IsWantedDrive(const WantedDrive& wanted, const DriveAnswer& answer) noexcept {
    // A wanted letter settles the matter here, so such a drive matches even if it gave no
    // identity.
    if (wanted.letter) return answer.letter == wanted.letter;
    if (!answer.identity) return false;
    if (wanted.serial && answer.identity->serial == *wanted.serial) return true;
    // Without the test for an empty label, a drive with no label would match a wanted text that is
    // empty.
    return !answer.identity->label.empty() && EqualsIgnoreCase(answer.identity->label, wanted.label);
}

wchar_t FindWantedDrive(const WantedDrive& wanted, const std::vector<DriveAnswer>& drives) {
    // Serial numbers are tried across all drives first. Otherwise a drive early in the list whose
    // label happens to be "1234ABCD" would win over a later one with that serial number.
    if (wanted.serial)
        for (const DriveAnswer& drive : drives)
            if (drive.identity && drive.identity->serial == *wanted.serial) return drive.letter;
    for (const DriveAnswer& drive : drives)
        if (IsWantedDrive(wanted, drive)) return drive.letter;
    return 0;
}

UnattendedCommand ReadUnattendedCommand(const std::vector<std::wstring>& arguments) {
    UnattendedCommand command;
    if (arguments.empty()) return command;
    const bool copy = IsSwitch(arguments.front(), L"copy");
    bool usage = false;
    // "/?" counts in any position, even where a value belongs, but only once the first argument
    // has marked the run as unattended.
    for (const std::wstring& argument : arguments) usage = usage || IsSwitch(argument, L"?");
    if (!copy && !IsSwitch(arguments.front(), L"?")) return command;
    if (usage) {
        command.kind = UnattendedCommand::Kind::Usage;
        return command;
    }
    // The first argument is known to be the copy switch here: "/?" in its place has already
    // returned as usage.
    if (arguments.size() < 2 || arguments[1].empty() || LooksLikeSwitch(arguments[1]))
        return Wrong(L"/copy needs the project file to copy");
    command.kind = UnattendedCommand::Kind::Copy;
    command.project = arguments[1];
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool drive = IsSwitch(argument, L"drive"), operation = IsSwitch(argument, L"operation");
        if (IsSwitch(argument, L"noclose")) {
            command.closeTool = false;
            continue;
        }
        if (!drive && !operation) return Wrong(L"Unknown switch or argument: " + argument);
        // Checked before the value is read, so a repeated switch is refused even when both values
        // agree.
        if ((drive && command.drive) || (operation && command.operation))
            return Wrong(argument + L" is given twice");
        if (i + 1 == arguments.size() || arguments[i + 1].empty() || LooksLikeSwitch(arguments[i + 1]))
            return Wrong(argument + L" needs a value");
        // Steps over the value, so the loop does not read it again as a switch.
        const std::wstring& value = arguments[++i];
        if (drive) {
            command.drive = ReadWantedDrive(value);
            continue;
        }
        // Stores the listed spelling, not the typed one: "move" is kept as "Move", so later code
        // can rely on the exact text.
        for (const wchar_t* known : {L"Copy", L"Move", L"Test"})
            if (EqualsIgnoreCase(value, known)) command.operation = known;
        // The check for a repeated switch ensured the operation was empty before the loop above,
        // so empty here means no name matched.
        if (!command.operation) return Wrong(L"Unknown operation: " + value + L" (Copy, Move or Test)");
    }
    return command;
}

std::wstring UnattendedUsage() {
    std::wstring text =
        L"Copies a project with no window, for scripts and the Task Scheduler.\r\n"
        L"\r\n"
        L"Kestomar.exe /copy <project file> [/drive <label, serial or letter>] [/operation Copy|Move|Test] [/noclose]\r\n"
        L"\r\n"
        L"  /drive      the drive to copy to: its label (BACKUP-A), serial number (1234-ABCD) or letter (E:);\r\n"
        L"              without it, the drive the project was last copied to, else the stored target drive\r\n"
        L"  /operation  Copy, Move or Test; without it, the stored operation\r\n"
        L"  /noclose    leaves TeraCopy open at its end (it closes by itself otherwise)\r\n"
        L"Switches may also start with \"-\", in any letter case. The settings are not changed.\r\n"
        L"The log goes to this console and to a file in %LOCALAPPDATA%\\Quorvane\\Kestomar\\Logs.\r\n"
        L"\r\n"
        L"Exit codes (any other code means failure):\r\n";
    // Counts from 0 up to Cancelled, so the list depends on the codes being consecutive with
    // Cancelled the highest. A gap would be printed as "failed".
    for (int code = 0; code <= static_cast<int>(UnattendedExit::Cancelled); ++code)
        text += L"  " + std::to_wstring(code) + L"  " + ExitCodeMeaning(static_cast<UnattendedExit>(code)) + L"\r\n";
    return text;
}

}  // namespace core
