#pragma once
// The recent-projects list: most recent first, looked up ignoring letter case.
// Kept to five entries by trimming one entry per addition, so a longer list
// stored by hand is shown whole and never shrinks by more than that.

#include <cstddef>
#include <string>
#include <vector>

namespace core {

inline constexpr std::size_t RecentProjectsKept = 5;

// Puts the path at the top with its current spelling, removing its earlier
// entry, then drops the sixth entry when there is one. Returns false, with the
// list untouched, when the path already is the first entry (in any case).
bool AddRecentProject(std::vector<std::wstring>& list, const std::wstring& path);

// Removes the first entry equal to the path ignoring case; false when none is.
bool RemoveRecentProject(std::vector<std::wstring>& list, const std::wstring& path);

}  // namespace core
