#pragma once
// The source list's own rules: which names it already holds, and how many
// columns it shows. What it keeps of a chosen or dropped folder, and which
// dropped folders belong to the root, are path rules (core/FolderPaths.h).

#include <string>
#include <string_view>
#include <vector>

namespace core {

// A list entry equal to the name, letter case ignored.
bool ContainsIgnoringCase(const std::vector<std::wstring>& names, std::wstring_view name);

// Columns of the source list for its width in design (96-DPI) pixels: one per
// 250, never fewer than one.
int SourceListColumns(int designWidth) noexcept;

}  // namespace core
