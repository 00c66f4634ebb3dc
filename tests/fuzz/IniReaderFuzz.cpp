// Fuzzes the project file: any bytes must decode and parse without a crash,
// and what parses must survive a write and a second read unchanged. Then the
// program's own path: the store opens the bytes as a project, the project is
// saved back through WriteProject (again as it stands, and once more with an
// entry fewer and back), and the file on disk must hold exactly the format's
// rule applied to what was read, and read back as what was saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniDocument.h"
#include "core/IniProjectStore.h"
#include "core/ProjectFile.h"
#include "core/ProjectNames.h"
#include "core/TextEncoding.h"
#include "core/TestDoubles.h"

namespace {

using core::testing::FakeFiles;
using core::testing::Latin1CodePage;

// What opening shows: the root text and the source list in file order.
struct Project {
    std::wstring root;
    std::vector<std::wstring> sources;
};

Project Open(core::IniProjectStore& store) {
    Project project;
    project.root = store.readString(core::RootSection, core::RootDirectoryKey);
    for (const std::wstring& line : store.readSection(core::SourceSection))
        if (auto entry = core::SourceEntryFromLine(line)) project.sources.push_back(*entry);
    return project;
}

// A character the code page lacks is saved as its replacement character.
std::wstring ThroughCodePage(const Latin1CodePage& ansi, const std::wstring& text) {
    return ansi.toWide(ansi.toAnsi(text));
}

void CheckSaveAndReopen(std::string_view bytes) {
    const Latin1CodePage ansi;
    const std::wstring path = L"C:\\Projects\\fuzz.vlpj";
    FakeFiles files;
    files.files[path] = std::string(bytes);

    core::IniProjectStore store(files, ansi);
    store.setPath(path);
    Project saved = Open(store);
    // An edited list is often shorter than the file's: the rewrite must drop
    // the stale entries.
    if (bytes.size() % 2 == 1 && !saved.sources.empty()) saved.sources.pop_back();
    core::WriteProject(store, saved.root, saved.sources);

    // The format's rule, applied to the document as read.
    const core::IniDocument read = core::IniDocument::Parse(core::DecodeFileText(bytes, ansi));
    const auto expectedFile = [&](const Project& project) {
        core::IniDocument expected = read;
        expected.writeString(core::RootSection, core::RootDirectoryKey, project.root);
        expected.eraseSection(core::SourceSection);
        for (std::size_t i = 0; i < project.sources.size(); ++i)
            expected.writeString(core::SourceSection, core::SourceKey(i), project.sources[i]);
        return ansi.toAnsi(expected.serialize());
    };
    if (files.files.at(path) != expectedFile(saved)) std::abort();

    // Saved again as it stands, and then without its first entry (every
    // line after it moves up a key): each save writes what the rule gives,
    // whatever the memory copy held before.
    core::WriteProject(store, saved.root, saved.sources);
    if (files.files.at(path) != expectedFile(saved)) std::abort();
    if (!saved.sources.empty()) {
        Project shorter = saved;
        shorter.sources.erase(shorter.sources.begin());
        core::WriteProject(store, shorter.root, shorter.sources);
        if (files.files.at(path) != expectedFile(shorter)) std::abort();
        core::WriteProject(store, saved.root, saved.sources);
        if (files.files.at(path) != expectedFile(saved)) std::abort();
    }

    // Reopened from disk by a store that has no memory copy yet.
    core::IniProjectStore fresh(files, ansi);
    fresh.setPath(path);
    const Project reopened = Open(fresh);
    if (reopened.root != ThroughCodePage(ansi, saved.root)) std::abort();
    if (reopened.sources.size() != saved.sources.size()) std::abort();
    for (std::size_t i = 0; i < saved.sources.size(); ++i)
        if (reopened.sources[i] != ThroughCodePage(ansi, saved.sources[i])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Latin1CodePage codePage;
    const std::wstring text = core::DecodeFileText(bytes, codePage);
    const core::IniDocument first = core::IniDocument::Parse(text);
    const std::wstring written = first.serialize();
    const core::IniDocument second = core::IniDocument::Parse(written);
    if (second.serialize() != written) std::abort();  // a write must read back as itself
    (void)first.readString(L"Root", L"RootDirectory");
    (void)first.readSection(L"Source");

    CheckSaveAndReopen(bytes);
    return 0;
}
