#include "core/ExecutableSetting.h"

namespace core {

bool HasValidPathCharacters(std::wstring_view path) noexcept {
    // \\?\UNC\ begins with \\?\, and "UNC\" itself is valid, so one prefix test does.
    constexpr std::wstring_view extendedLength = L"\\\\?\\";
    if (path.substr(0, extendedLength.size()) == extendedLength) path.remove_prefix(extendedLength.size());
    for (wchar_t c : path) {
        if (c <= 0x1F) return false;
        switch (c) {
        case L'"':
        case L'<':
        case L'>':
        case L'|':
        case L'?':
        case L'*':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool NamesExistingFile(const DirectoryEntry& entry, LinkRule rule) noexcept {
    if (!entry.exists || entry.directory) return false;
    if (!entry.link || rule == LinkRule::LinkItselfSuffices) return true;
    return entry.targetExists && !entry.targetDirectory;
}

}  // namespace core
