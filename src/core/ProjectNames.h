#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::wstring_view ProductName = L"Kestomar";
inline constexpr std::wstring_view ProjectExtension = L".vlpj";

// Project file sections and keys.
inline constexpr std::wstring_view RootSection = L"Root";
inline constexpr std::wstring_view RootDirectoryKey = L"RootDirectory";
inline constexpr std::wstring_view SourceSection = L"Source";

// "source0", "source1", ...: the key of the source entry at that position.
std::wstring SourceKey(std::size_t index);

// From the last "." of the last path component (after the last "\" or "/"),
// the "." included; empty when that component has none.
std::wstring ProjectFileExtension(std::wstring_view path);
// Exact comparison: ".VLPJ" is not a project extension.
bool IsProjectExtension(std::wstring_view extension);

// The last component (after the last "\", "/" or ":") cut before its last
// ".": C:\Projects\my.photos.vlpj gives my.photos.
std::wstring ProjectDisplayName(std::wstring_view path);

// Main window caption; an empty file name means an untitled project.
std::wstring FormCaption(std::wstring_view projectFileName);
std::wstring SourceFolderCaption(std::size_t count);
// The question asked before unsaved changes are lost.
std::wstring SaveQuestion(std::wstring_view projectFileName);
// The question asked before a save would write over what another program
// wrote into the project's file since this program read or wrote it.
std::wstring ChangedOnDiskQuestion(std::wstring_view projectFileName);

// A Source section line gives the whole text after its first "=" as the
// entry; a line without "=" gives none.
std::optional<std::wstring> SourceEntryFromLine(std::wstring_view line);

std::wstring FormatInvalidExtension(std::wstring_view extension);
std::wstring FormatInvalidSourceLine(std::wstring_view line);

// A damaged project must not bury the user under one box per bare line:
// opening shows the box above for this many at most, then one box saying how
// many more were skipped.
inline constexpr std::size_t InvalidSourceLinesShown = 5;
std::wstring FormatMoreInvalidSourceLines(std::size_t more);

}  // namespace core
