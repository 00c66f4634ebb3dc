#include "core/ProjectFile.h"

#include "core/ProjectNames.h"

namespace core {

void WriteProject(IniProjectStore& store, std::wstring_view rootText,
                  const std::vector<std::wstring>& sources) {
    store.writeString(kRootSection, kRootDirectoryKey, rootText);
    // Dropping the section first keeps no stale sourceN behind when the list
    // has shrunk.
    store.eraseSection(kSourceSection);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        store.writeString(kSourceSection, SourceKey(i), sources[i]);
    }
}

}  // namespace core
