/*
 * Finds a name in a list whatever its letter case, and derives a column count from a width.
 */
#include "core/SourceFolders.h"

#include "core/TextCase.h"

namespace core {

bool ContainsIgnoringCase(const std::vector<std::wstring>& names, std::wstring_view name) {
    for (const std::wstring& listed : names)
        if (EqualsIgnoreCase(listed, name)) return true;
    return false;
}

int SourceListColumns(int designWidth) noexcept {
    // The division truncates: 749 gives 2 columns, while 249 gives 0 and is raised to 1 below.
    const int columns = designWidth / 250;
    return columns > 0 ? columns : 1;
}

}  // namespace core
