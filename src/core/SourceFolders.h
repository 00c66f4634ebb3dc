#pragma once
// Names of source folders: what is kept of a chosen or dropped folder, and
// which dropped folders belong to the root.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The text after the last backslash; empty for a drive root such as "E:\".
std::wstring LastPathComponent(std::wstring_view path);

// The item's parent (its path up to and including the last backslash) equals
// the root with one backslash appended, none when the root already ends with
// one. Exact: letter case counts, because a drop that only looks like the
// root may be a different folder on a case-sensitive share.
bool ParentMatchesRoot(std::wstring_view itemPath, std::wstring_view root);

// A list entry equal to the name, letter case ignored.
bool ContainsIgnoringCase(const std::vector<std::wstring>& names, std::wstring_view name);

// Columns of the source list for its width in design (96-DPI) pixels: one per
// 250, never fewer than one.
int SourceListColumns(int designWidth) noexcept;

}  // namespace core
