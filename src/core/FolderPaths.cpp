/*
 * Joins roots and names into paths and takes paths apart again, working on text alone without
 * asking the file system. JoinSourcePath and SourcePathIfValid share one check and one join, so
 * they accept the same input and differ only in how they refuse it: by a throw or by an empty
 * optional. Joins go through JoinPath, whose separator rule JoinedLength repeats to count the
 * length in advance.
 */
#include "core/FolderPaths.h"

namespace core {
namespace {

bool EndsAJoin(wchar_t c) noexcept { return IsPathSeparator(c) || c == L':'; }

bool IsWildcard(wchar_t c) noexcept { return c == L'*' || c == L'?'; }

// The part at fault when a root and a name cannot be joined, the root first.
std::optional<std::wstring_view> InvalidPart(std::wstring_view root, std::wstring_view name) noexcept {
    // The root comes first, so it is the part reported when both are at fault. The result is a
    // view into the caller's text.
    for (const std::wstring_view part : {root, name})
        for (const wchar_t c : part)
            if (IsForbiddenPathChar(c)) return part;
    return std::nullopt;
}

// Only called once both are known to be valid, or either is empty.
std::wstring JoinValidSourcePath(std::wstring_view root, std::wstring_view name) {
    // With an empty root JoinPath yields the name unchanged anyway, so only a real root has to
    // give way to an absolute name.
    if (!root.empty() && IsAbsoluteName(name)) return std::wstring(name);
    return JoinPath({root, name});
}

}  // namespace

InvalidPathError::InvalidPathError(std::wstring_view offending)
    : Error(L"Invalid characters in path\n[" + std::wstring(offending) + L"]") {}

bool IsForbiddenPathChar(wchar_t c) noexcept {
    return c < 32 || c == L'"' || c == L'<' || c == L'>' || c == L'|';
}

bool HasValidPathCharacters(std::wstring_view path) noexcept {
    // \\?\UNC\ begins with \\?\, and "UNC\" itself is valid, so one prefix test does.
    constexpr std::wstring_view extendedLength = L"\\\\?\\";
    // The prefix itself contains a "?", which the wildcard test below would refuse; one further
    // along still fails.
    if (path.starts_with(extendedLength)) path.remove_prefix(extendedLength.size());
    for (const wchar_t c : path)
        if (IsForbiddenPathChar(c) || IsWildcard(c)) return false;
    return true;
}

bool IsPathSeparator(wchar_t c) noexcept { return c == L'\\' || c == L'/'; }

bool IsAbsoluteName(std::wstring_view name) noexcept {
    return (name.size() >= 2 && name[1] == L':') || (!name.empty() && IsPathSeparator(name.front()));
}

std::wstring JoinPath(std::initializer_list<std::wstring_view> parts) {
    std::wstring path;
    path.reserve(JoinedLength(parts));
    for (const std::wstring_view part : parts) {
        if (part.empty()) continue;
        // Looks at what has been built so far, so the first part gets no separator before it:
        // "C:\a" and "b" give "C:\a\b", while "C:\" and "b" give "C:\b".
        if (!path.empty() && !EndsAJoin(path.back())) path += L'\\';
        path += part;
    }
    return path;
}

// Must follow the same separator rule as JoinPath, which reserves exactly this much: "C:\a" and
// "b" count 4 + 1 + 1 = 6.
std::size_t JoinedLength(std::initializer_list<std::wstring_view> parts) noexcept {
    std::size_t length = 0;
    wchar_t last = L'\0';
    for (const std::wstring_view part : parts) {
        if (part.empty()) continue;
        if (length != 0 && !EndsAJoin(last)) ++length;
        length += part.size();
        last = part.back();
    }
    return length;
}

std::wstring JoinSourcePath(std::wstring_view root, std::wstring_view name) {
    if (!root.empty() && !name.empty())
        if (const auto invalid = InvalidPart(root, name)) throw InvalidPathError(*invalid);
    return JoinValidSourcePath(root, name);
}

std::optional<std::wstring> SourcePathIfValid(std::wstring_view root, std::wstring_view name) {
    if (!root.empty() && !name.empty() && InvalidPart(root, name)) return std::nullopt;
    return JoinValidSourcePath(root, name);
}

std::wstring_view TargetFolderName(std::wstring_view sourcePath) noexcept {
    while (!sourcePath.empty() && IsPathSeparator(sourcePath.back())) sourcePath.remove_suffix(1);
    // "C:\" has been cut to "C:" by now; the colon is its last character, so the substring
    // starting after it is empty.
    const std::size_t end = sourcePath.find_last_of(L"\\/:");
    return end == std::wstring_view::npos ? sourcePath : sourcePath.substr(end + 1);
}

std::wstring TargetFolderPath(std::wstring_view driveRoot, std::wstring_view sourcePath) {
    // An empty folder name is skipped by the join, which leaves the drive's root itself.
    return JoinPath({driveRoot, TargetFolderName(sourcePath)});
}

std::wstring LastPathComponent(std::wstring_view path) {
    const auto slash = path.find_last_of(L'\\');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool ParentMatchesRoot(std::wstring_view itemPath, std::wstring_view root) {
    // The parent keeps its backslash: "D:\a\x" gives "D:\a\", matching the root "D:\a" or "D:\a\".
    // An item without a backslash has an empty parent and never matches, since the expected text
    // always ends with one.
    const auto slash = itemPath.find_last_of(L'\\');
    const std::wstring_view parent =
        slash == std::wstring_view::npos ? std::wstring_view() : itemPath.substr(0, slash + 1);
    std::wstring expected(root);
    if (expected.empty() || expected.back() != L'\\') expected += L'\\';
    return parent == expected;
}

wchar_t UpperDriveLetter(wchar_t letter) noexcept {
    return letter >= L'a' && letter <= L'z' ? static_cast<wchar_t>(letter - L'a' + L'A') : letter;
}

std::optional<DriveLetter> DriveLetter::Of(std::wstring_view text) noexcept {
    if (text.empty()) return std::nullopt;
    return DriveLetter(text.front());
}

std::wstring DriveRootOf(std::wstring_view storedDrive) {
    if (storedDrive.empty()) return {};
    return std::wstring(1, storedDrive.front()) + L":\\";
}

bool DriveRootExists(std::wstring_view root, std::uint32_t logicalDrives) noexcept {
    const bool letter = !root.empty() && UpperDriveLetter(root[0]) >= L'A' && UpperDriveLetter(root[0]) <= L'Z';
    // The letter test also keeps the shift below within 0 to 25; "c:\" shifts by 2 and reads the
    // third bit.
    if (root.size() < 2 || root[1] != L':' || !letter) return false;
    return (logicalDrives >> (UpperDriveLetter(root[0]) - L'A')) & 1u;
}

}  // namespace core
