/*
 * Judges an entry purely from flags gathered beforehand; the rule only matters once the entry is a
 * link.
 */
#include "core/ExecutableSetting.h"

namespace core {

bool NamesExistingFile(const DirectoryEntry& entry, LinkRule rule) noexcept {
    if (!entry.exists || entry.directory) return false;
    if (!entry.link || rule == LinkRule::LinkItselfSuffices) return true;
    return entry.targetExists && !entry.targetDirectory;
}

}  // namespace core
