#include "core/ProjectFile.h"

#include <algorithm>

#include "core/ProjectNames.h"

namespace core {
namespace {

// How long "source" is, the part of every SourceKey before its number.
std::size_t SourceKeyPrefixLength() { return SourceKey(0).size() - 1; }

// SourceKey(0), SourceKey(1), ... counted up in one buffer: a string per
// key, or formatting each number anew, would cost more than the rest of a
// large save together.
class SourceKeyCounter {
public:
    SourceKeyCounter() : key_(SourceKey(0)), digits_(SourceKeyPrefixLength()) {}

    std::wstring_view key() const noexcept { return key_; }
    void next() {
        std::size_t i = key_.size();
        while (i > digits_ && key_[i - 1] == L'9') key_[--i] = L'0';
        if (i == digits_) {
            key_.insert(digits_, 1, L'1');
        } else {
            ++key_[i - 1];
        }
    }

private:
    std::wstring key_;
    std::size_t digits_;  // where the number starts, after "source"
};

// The characters of SourceKey(0) to SourceKey(count - 1) together. Exact,
// because the room a save asks for must not exceed what the section already
// has when its lines are the same: a file just read has no room to spare,
// and asking for more copies the whole section into fresh memory, which
// doubles the first save of a large project just opened.
std::size_t SourceKeysLength(std::size_t count) {
    std::size_t length = count * SourceKeyPrefixLength();
    // Then the numbers: 0 to 9 have one digit, 10 to 99 two, and so on.
    for (std::size_t from = 0, to = 10, digits = 1; from < count; from = to, to *= 10, ++digits)
        length += (std::min(count, to) - from) * digits;
    return length;
}

}  // namespace

Project ReadProject(IniProjectStore& store) {
    Project project;
    project.root = store.readString(RootSection, RootDirectoryKey);
    for (std::wstring& line : store.readSection(SourceSection)) {
        if (auto entry = SourceEntryFromLine(line)) project.sources.push_back(std::move(*entry));
        else project.invalidLines.push_back(std::move(line));
    }
    return project;
}

void WriteProject(IniProjectStore& store, std::wstring_view rootText,
                  const std::vector<std::wstring>& sources) {
    store.update([&](IniDocument& project) {
        project.writeString(RootSection, RootDirectoryKey, rootText);
        // Rebuilding the section whole keeps no stale sourceN behind when the
        // list has shrunk.
        if (sources.empty()) {
            project.eraseSection(SourceSection);
            return;
        }
        // The keys all differ, so writing the lines as they are is what
        // writing each key in turn would give.
        IniDocument::SectionWriter lines = project.rewriteSection(SourceSection);
        // Each line is its key, "=", its value and CR LF.
        std::size_t characters = SourceKeysLength(sources.size()) + sources.size() * 3;
        for (const std::wstring& source : sources) characters += source.size();
        lines.reserve(sources.size(), characters);
        SourceKeyCounter keys;
        for (const std::wstring& source : sources) {
            lines.add(keys.key(), source);
            keys.next();
        }
    });
}

}  // namespace core
