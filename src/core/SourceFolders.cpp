#include "core/SourceFolders.h"

#include "core/TextCase.h"

namespace core {

std::wstring LastPathComponent(std::wstring_view path) {
    const auto slash = path.find_last_of(L'\\');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

bool ParentMatchesRoot(std::wstring_view itemPath, std::wstring_view root) {
    const auto slash = itemPath.find_last_of(L'\\');
    const std::wstring_view parent =
        slash == std::wstring_view::npos ? std::wstring_view() : itemPath.substr(0, slash + 1);
    std::wstring expected(root);
    if (expected.empty() || expected.back() != L'\\') expected += L'\\';
    return parent == expected;
}

bool ContainsIgnoringCase(const std::vector<std::wstring>& names, std::wstring_view name) {
    for (const std::wstring& listed : names)
        if (EqualsIgnoreCase(listed, name)) return true;
    return false;
}

int SourceListColumns(int designWidth) noexcept {
    const int columns = designWidth / 250;
    return columns > 0 ? columns : 1;
}

}  // namespace core
