/*
 * Turns the copy tool's raw command line into a checked Command and decodes the list file that it
 * names. ParametersOf cuts off the program name, SplitParameters breaks up the rest, and
 * ReadCommand sorts the pieces by position and first character, collecting problems instead of
 * stopping at the first. IsUtf16LeList has to be asked before Utf16LeText, which skips two bytes
 * without looking at them; ListLines then splits the decoded text.
 */
#include "Arguments.h"

namespace copytool {
namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Folds only A to Z, whatever the locale; all other characters must match exactly.
bool equalsIgnoreCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// A quoted program name may contain blanks, so it ends at its closing quote; if that is missing,
// the result is empty. The view returned points into commandLine and must not outlive it.
std::wstring_view ParametersOf(std::wstring_view commandLine) {
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const std::size_t close = commandLine.find(L'"', 1);
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size() && !isBlank(commandLine[i])) ++i;
    if (i < commandLine.size()) ++i;  // the one blank the shell puts before the parameters
    return commandLine.substr(i);
}

std::vector<std::wstring> SplitParameters(std::wstring_view parameters) {
    std::vector<std::wstring> arguments;
    std::wstring current;
    // inArgument is kept apart from current so that "" yields an empty argument while a run of
    // blanks yields none.
    bool inQuotes = false, inArgument = false;
    for (wchar_t c : parameters) {
        if (c == L'"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if (isBlank(c) && !inQuotes) {
            if (inArgument) arguments.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before reuse.
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it; one with an unclosed quote also ends
    // here.
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

Command ReadCommand(const std::vector<std::wstring>& arguments) {
    Command command;
    bool haveTarget = false, haveClose = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (i == 0) {
            command.operation = argument;
        } else if (!argument.empty() && argument[0] == L'*' && command.listFile.empty()) {
            command.listFile = argument.substr(1);
        } else if (!argument.empty() && argument[0] == L'/') {
            if (equalsIgnoreCase(argument, L"/Close") || equalsIgnoreCase(argument, L"/NoClose")) {
                command.close = equalsIgnoreCase(argument, L"/Close");
                haveClose = true;
            } else if (command.existing.empty()) {
                // Kept unchecked here; the check after the loop reports an unknown one.
                command.existing = argument;
            } else {
                command.problems.push_back(L"Unexpected switch " + argument);
            }
        } else if (!haveTarget) {
            command.target = argument;
            haveTarget = true;
        } else {
            command.problems.push_back(L"Unexpected argument " + argument);
        }
    }
    if (!equalsIgnoreCase(command.operation, L"Copy") && !equalsIgnoreCase(command.operation, L"Move") &&
        !equalsIgnoreCase(command.operation, L"Test"))
        command.problems.push_back(L"Unknown operation " + command.operation);
    if (command.listFile.empty()) command.problems.push_back(L"No list file");
    if (!haveTarget) command.problems.push_back(L"No target folder");
    // Callers may dereference ExistingRule's result once problems is empty, because this check has
    // ruled out nullopt.
    if (!command.existing.empty() && !ExistingRule(command.existing))
        command.problems.push_back(L"Unknown switch " + command.existing);
    if (!haveClose) command.problems.push_back(L"No /Close or /NoClose");
    return command;
}

std::optional<Existing> ExistingRule(std::wstring_view switchText) {
    struct Rule {
        const wchar_t* name;
        Existing rule;
    };
    static constexpr Rule rules[] = {
        {L"/SkipAll", Existing::Skip},
        {L"/OverwriteAll", Existing::Overwrite},
        {L"/OverwriteOlder", Existing::OverwriteOlder},
        {L"/OverwriteDiffSize", Existing::OverwriteDiffSize},
        {L"/RenameCopied", Existing::RenameCopied},
        {L"/RenameDestination", Existing::RenameDestination},
    };
    // No switch means a default rule, whereas an unknown switch gives nullopt.
    if (switchText.empty()) return Existing::OverwriteOlder;
    for (const Rule& r : rules)
        if (equalsIgnoreCase(switchText, r.name)) return r.rule;
    return std::nullopt;
}

bool IsUtf16LeList(std::string_view bytes) { return bytes.starts_with(std::string_view("\xFF\xFE", 2)); }

std::wstring Utf16LeText(std::string_view bytes) {
    std::wstring text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Going through unsigned char prevents sign extension: E4 00 must give 0x00E4, not 0xFFE4.
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<wchar_t>(low | (high << 8)));
    }
    return text;
}

std::vector<std::wstring> ListLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::wstring NumberedName(std::wstring_view fileName, int n) {
    std::size_t dot = fileName.rfind(L'.');
    // A leading dot starts no extension: ".profile" with 1 gives ".profile (1)", while "a.tar.gz"
    // with 2 gives "a.tar (2).gz".
    if (dot == 0 || dot == std::wstring_view::npos) dot = fileName.size();
    return std::wstring(fileName.substr(0, dot)) + L" (" + std::to_wstring(n) + L")" +
           std::wstring(fileName.substr(dot));
}

}  // namespace copytool
