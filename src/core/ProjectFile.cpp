#include "core/ProjectFile.h"

#include "core/ProjectNames.h"

namespace core {
namespace {

// SourceKey(0), SourceKey(1), ... counted up in one buffer: a string per
// key, or formatting each number anew, would cost more than the rest of a
// large save together.
class SourceKeyCounter {
public:
    SourceKeyCounter() : key_(SourceKey(0)), digits_(key_.size() - 1) {}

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

}  // namespace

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
        std::size_t characters = 0;
        for (const std::wstring& source : sources) characters += source.size();
        lines.reserve(sources.size(), characters + sources.size() * 16);
        SourceKeyCounter keys;
        for (const std::wstring& source : sources) {
            lines.add(keys.key(), source);
            keys.next();
        }
    });
}

}  // namespace core
