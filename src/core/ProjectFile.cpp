#include "core/ProjectFile.h"

#include "core/ProjectNames.h"

namespace core {

void WriteProject(IniProjectStore& store, std::wstring_view rootText,
                  const std::vector<std::wstring>& sources) {
    std::vector<IniDocument::Entry> entries;
    entries.reserve(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) entries.push_back({SourceKey(i), sources[i]});
    store.update([&](IniDocument& project) {
        project.writeString(RootSection, RootDirectoryKey, rootText);
        // Rebuilding the section whole keeps no stale sourceN behind when the
        // list has shrunk.
        project.replaceSection(SourceSection, std::move(entries));
    });
}

}  // namespace core
