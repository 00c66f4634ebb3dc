/*
 * Edits the caller's list in place; a return of true means that it was changed.
 */
#include "core/RecentProjects.h"

#include <algorithm>

#include "core/TextCase.h"

namespace core {
namespace {

std::vector<std::wstring>::iterator Find(std::vector<std::wstring>& list, const std::wstring& path) {
    return std::find_if(list.begin(), list.end(),
                        [&path](const std::wstring& entry) { return EqualsIgnoreCase(entry, path); });
}

}  // namespace

bool AddRecentProject(std::vector<std::wstring>& list, const std::wstring& path) {
    auto found = Find(list, path);
    // In an empty list begin equals end, so the second test keeps a path that was not found from
    // passing for the top entry.
    if (found == list.begin() && found != list.end()) return false;
    if (found != list.end()) list.erase(found);
    list.insert(list.begin(), path);
    // At most one entry goes per call, so a list of eight stays at eight.
    if (list.size() > RecentProjectsKept) list.erase(list.begin() + RecentProjectsKept);
    return true;
}

bool RemoveRecentProject(std::vector<std::wstring>& list, const std::wstring& path) {
    auto found = Find(list, path);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace core
