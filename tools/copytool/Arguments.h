#pragma once
// The stand-in copy tool's reading of its command line, which Kestomar writes
// as: <operation> *"<list file>" "<target root>" <existing-file switch> <close switch>.
// The target root ends in a backslash right before its closing quote, so the
// usual C runtime splitting (backslash escapes the quote) would swallow the
// rest of the line: here double quotes only group and backslashes are literal.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace copytool {

// Everything after the program name and the blank that follows it.
std::wstring_view ParametersOf(std::wstring_view commandLine);

// Splits at blanks and tabs outside double quotes; quotes are dropped.
std::vector<std::wstring> SplitParameters(std::wstring_view parameters);

struct Command {
    std::wstring operation;              // "Copy", "Move" or "Test"
    std::wstring listFile;               // without the leading "*"
    std::wstring target;                 // e.g. E:\ (with its backslash)
    std::wstring existing;               // "/SkipAll", ...; empty when none was given
    bool close = false;                  // "/Close"; "/NoClose" or none keeps the summary open
    std::vector<std::wstring> problems;  // what could not be understood
};

Command ReadCommand(const std::vector<std::wstring>& arguments);

// How an existing file on the target is treated.
enum class Existing { Skip,
                      Overwrite,
                      OverwriteOlder,
                      OverwriteDiffSize,
                      RenameCopied,
                      RenameDestination };
std::optional<Existing> ExistingRule(std::wstring_view switchText);

// The list file holds one folder per line (CR LF or LF). It is UTF-16
// little-endian when it starts with the byte-order mark FF FE, else ANSI.
bool IsUtf16LeList(std::string_view bytes);
// The text after the byte-order mark; an odd last byte is dropped.
std::wstring Utf16LeText(std::string_view bytes);
// The non-empty lines, without their line ends.
std::vector<std::wstring> ListLines(std::wstring_view text);

// "name (n).ext" for the n-th free name beside a file.
std::wstring NumberedName(std::wstring_view fileName, int n);

}  // namespace copytool
