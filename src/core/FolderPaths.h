#pragma once
// The path rules every part of the program shares, so that the copy run, the
// folder look-ups, the pre-flight, the landing check, the walk of a folder
// and the source list see one path where the user wrote one: which
// characters a path may hold, how a root and a name are joined, which names
// stand on their own, a folder's last name, where the copy tool puts a
// listed folder, which dropped folders lie directly in the root, and a
// drive's letter and root.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/Error.h"

namespace core {

// A root or source name with a character no path may hold.
class InvalidPathError : public Error {
public:
    explicit InvalidPathError(std::wstring_view offending);
};

// Characters no root or source name may hold: control characters, the double
// quote, "<", ">" and "|". The wildcards "*" and "?" are left to the copy
// tool, which reads a listed path as it reads its own patterns.
bool IsForbiddenPathChar(wchar_t c) noexcept;

// The copy tool's own path: every character after an optional
// extended-length prefix (\\?\ or \\?\UNC\) is neither forbidden nor a
// wildcard, since a pattern never names one file to start.
bool HasValidPathCharacters(std::wstring_view path) noexcept;

// "\" and "/", which the file system takes alike.
bool IsPathSeparator(wchar_t c) noexcept;

// A name that says where it is by itself: on a drive ("X:...") or from a
// root ("\..." or "/..."). An empty name is not.
bool IsAbsoluteName(std::wstring_view name) noexcept;

// The parts in order, empty ones left out, with a backslash between two
// unless the left one already ends with "\", "/" or ":" ("C:" and "x" give
// "C:x", x in that drive's current folder). Nothing is checked, and every
// part is appended, an absolute one too.
std::wstring JoinPath(std::initializer_list<std::wstring_view> parts);
// The length of JoinPath's result, counted without building it.
std::size_t JoinedLength(std::initializer_list<std::wstring_view> parts) noexcept;

// A source name under the root, as the copy run lists it. An empty root
// gives the name and an empty name the root, both unchecked; otherwise both
// are checked, the root first (InvalidPathError naming the one at fault), and
// an absolute name is taken as it stands.
std::wstring JoinSourcePath(std::wstring_view root, std::wstring_view name);
// The same path, or none where JoinSourcePath refuses it.
std::optional<std::wstring> SourcePathIfValid(std::wstring_view root, std::wstring_view name);

// The name of the folder the copy tool copies a listed path into: the last
// name of the path, separators at its end ignored, after the last "\", "/"
// or drive colon. Empty for a drive's root.
std::wstring_view TargetFolderName(std::wstring_view sourcePath) noexcept;
// Where the copy tool puts a listed folder: its last name in the drive's root.
std::wstring TargetFolderPath(std::wstring_view driveRoot, std::wstring_view sourcePath);

// What the source list keeps of a folder the shell hands over (chosen or
// dropped): the text after its last backslash, where the drop's parent ends.
// The shell ends such a path with a separator only at a drive's root, where
// this and TargetFolderName both give nothing.
std::wstring LastPathComponent(std::wstring_view path);
// A dropped item lies directly in the root: its parent (its path up to and
// including the last backslash) equals the root with one backslash
// appended, none when the root already ends with one. Unlike a join, a
// root ending in "/" or ":" still gets one: "E:" takes "E:\x". Exact:
// letter case counts, because a drop that only looks like the root may be a
// different folder on a case-sensitive share.
bool ParentMatchesRoot(std::wstring_view itemPath, std::wstring_view root);

// A drive letter in upper case, the form drives are listed and compared in.
wchar_t UpperDriveLetter(wchar_t letter) noexcept;

// A drive named by its letter, whichever form it was written in ("e", "E:",
// "E:\", a path on it): the letter in upper case, its name and its root.
class DriveLetter {
public:
    explicit DriveLetter(wchar_t letter) noexcept : letter_(UpperDriveLetter(letter)) {}
    // The drive a text starts with; none for an empty text.
    static std::optional<DriveLetter> Of(std::wstring_view text) noexcept;

    wchar_t letter() const noexcept { return letter_; }
    std::wstring name() const { return std::wstring(1, letter_); }  // "E"
    std::wstring root() const { return {letter_, L':', L'\\'}; }    // "E:\"
    bool operator==(const DriveLetter&) const = default;

private:
    wchar_t letter_;
};

// "X:\" from the first character of the stored drive, in the case it was
// stored in; empty for an empty value.
std::wstring DriveRootOf(std::wstring_view storedDrive);
// A root names an existing drive when it starts with a letter and a colon and
// that letter's bit is set in the logical-drive mask (bit 0 is A:).
bool DriveRootExists(std::wstring_view root, std::uint32_t logicalDrives) noexcept;

}  // namespace core
