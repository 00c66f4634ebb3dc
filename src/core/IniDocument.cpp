#include "core/IniDocument.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/TextCase.h"

namespace core {
namespace {

// "Blank" here is anything at or below U+0020, control characters included,
// for the line trim and for the blanks around "=" alike.
bool IsBlank(wchar_t c) { return static_cast<unsigned long>(c) <= 0x20; }

std::wstring_view TrimLeft(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::wstring_view TrimRight(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::wstring_view Trim(std::wstring_view s) { return TrimRight(TrimLeft(s)); }

// The lookup form of a section name or key: equal for names that match.
std::wstring Folded(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded) c = FoldCase(c);
    return folded;
}

// Hashing and comparing names as they match, without making folded copies.
struct FoldedHash {
    std::size_t operator()(std::wstring_view name) const noexcept {
        std::size_t hash = 14695981039346656037ull;  // FNV-1a
        for (wchar_t c : name) hash = (hash ^ static_cast<std::size_t>(FoldCase(c))) * 1099511628211ull;
        return hash;
    }
};
struct FoldedEqual {
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept { return EqualsIgnoreCase(a, b); }
};

// False when no two keys match. A save's keys all differ, and telling so
// from sorted hashes takes one allocation instead of one per key.
bool MayRepeatAKey(const std::vector<IniDocument::Entry>& entries) {
    std::vector<std::size_t> hashes;
    hashes.reserve(entries.size());
    for (const IniDocument::Entry& entry : entries) hashes.push_back(FoldedHash{}(entry.key));
    std::sort(hashes.begin(), hashes.end());
    return std::adjacent_find(hashes.begin(), hashes.end()) != hashes.end();
}

// Calls onLine for each line; CR LF, LF and lone CR all end a line.
template <typename F>
void ForEachLine(std::wstring_view text, F onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(L"\r\n", start), text.size());
        onLine(text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
        if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
}

}  // namespace

IniDocument IniDocument::Parse(std::wstring_view text) {
    IniDocument doc;
    Section* current = nullptr;  // null before the first header and under a repeated one
    // Names seen so far, so that a file of many sections still parses in one pass.
    std::unordered_set<std::wstring> names;
    ForEachLine(text, [&](std::wstring_view raw) {
        const std::wstring_view line = Trim(raw);
        if (line.empty() || line.front() == L';') return;
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') {
            const std::wstring_view name = Trim(line.substr(1, line.size() - 2));
            if (!names.insert(Folded(name)).second) {
                current = nullptr;
            } else {
                doc.sections_.push_back(Section{std::wstring(name), {}});
                current = &doc.sections_.back();
            }
            return;
        }
        if (current == nullptr) return;
        const std::size_t eq = line.find(L'=');
        if (eq == std::wstring_view::npos) {
            current->lines.push_back(Line{std::wstring(line), std::nullopt});
        } else {
            current->lines.push_back(Line{std::wstring(TrimRight(line.substr(0, eq))),
                                          std::wstring(TrimLeft(line.substr(eq + 1)))});
        }
    });
    return doc;
}

const IniDocument::Section* IniDocument::findSection(std::wstring_view name) const {
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return EqualsIgnoreCase(s.name, name); });
    return it == sections_.end() ? nullptr : &*it;
}

IniDocument::Section* IniDocument::findSection(std::wstring_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

std::wstring IniDocument::readString(std::wstring_view section, std::wstring_view key) const {
    const Section* s = findSection(section);
    if (s == nullptr) return {};
    for (const Line& line : s->lines) {
        if (line.value && EqualsIgnoreCase(line.key, key)) return *line.value;
    }
    return {};
}

std::vector<std::wstring> IniDocument::readSection(std::wstring_view section) const {
    std::vector<std::wstring> lines;
    if (const Section* s = findSection(section)) {
        for (const Line& line : s->lines) {
            lines.push_back(line.value ? line.key + L'=' + *line.value : line.key);
        }
    }
    return lines;
}

void IniDocument::writeString(std::wstring_view section, std::wstring_view key,
                              std::wstring_view value) {
    Section* s = findSection(section);
    if (s == nullptr) {
        sections_.push_back(Section{std::wstring(section), {}});
        s = &sections_.back();
    }
    for (Line& line : s->lines) {
        if (line.value && EqualsIgnoreCase(line.key, key)) {
            line.value = std::wstring(value);
            return;
        }
    }
    s->lines.push_back(Line{std::wstring(key), std::wstring(value)});
}

void IniDocument::eraseSection(std::wstring_view section) {
    // Parse never keeps two sections of one name and writeString reuses an
    // existing one, so there is at most one to remove.
    std::erase_if(sections_, [&](const Section& s) { return EqualsIgnoreCase(s.name, section); });
}

void IniDocument::replaceSection(std::wstring_view section, std::vector<Entry> entries) {
    eraseSection(section);
    if (entries.empty()) return;
    Section rebuilt{std::wstring(section), {}};
    // Reserved in full, so the lines never move and the keys seen below stay valid.
    rebuilt.lines.reserve(entries.size());
    if (!MayRepeatAKey(entries)) {
        for (Entry& entry : entries) rebuilt.lines.push_back(Line{std::move(entry.key), std::move(entry.value)});
    } else {
        // Where each key's first line went, as writeString would find it.
        std::unordered_map<std::wstring_view, std::size_t, FoldedHash, FoldedEqual> lineOfKey;
        lineOfKey.reserve(entries.size());
        for (Entry& entry : entries) {
            const auto found = lineOfKey.find(entry.key);
            if (found != lineOfKey.end()) {
                rebuilt.lines[found->second].value = std::move(entry.value);
                continue;
            }
            rebuilt.lines.push_back(Line{std::move(entry.key), std::move(entry.value)});
            lineOfKey.emplace(rebuilt.lines.back().key, rebuilt.lines.size() - 1);
        }
    }
    sections_.push_back(std::move(rebuilt));
}

std::wstring IniDocument::serialize() const {
    std::wstring text;
    std::size_t length = 0;
    for (const Section& s : sections_) {
        length += s.name.size() + 6;
        for (const Line& line : s.lines) length += line.key.size() + (line.value ? line.value->size() + 1 : 0) + 2;
    }
    text.reserve(length);
    for (const Section& s : sections_) {
        text += L'[';
        text += s.name;
        text += L"]\r\n";
        for (const Line& line : s.lines) {
            text += line.key;
            if (line.value) {
                text += L'=';
                text += *line.value;
            }
            text += L"\r\n";
        }
        text += L"\r\n";
    }
    return text;
}

}  // namespace core
