#pragma once
// When a stored path of the copy tool is good enough to keep, and when the
// settings dialog has to ask for it instead. Which characters the path may
// hold is a path rule: HasValidPathCharacters in core/FolderPaths.h.

#include <string_view>

namespace core {

// Where the copy tool's installer puts it. Deliberately not derived from the
// system's Program Files folder: this is the one place the tool is looked for.
inline constexpr const wchar_t* DefaultExecutablePath = L"C:\\Program Files\\TeraCopy\\TeraCopy.exe";

// What the file system says about one path. A link is described by itself
// (exists, directory) and by what it points at (target...).
struct DirectoryEntry {
    bool exists = false;
    bool directory = false;
    bool link = false;
    bool targetExists = false;
    bool targetDirectory = false;
};

enum class LinkRule {
    TargetMustExist,     // what is about to be run must be reachable
    LinkItselfSuffices,  // the start-up check only asks whether the entry is there
};

// An existing entry that is not a directory, links judged by the rule.
bool NamesExistingFile(const DirectoryEntry& entry, LinkRule rule) noexcept;

}  // namespace core
