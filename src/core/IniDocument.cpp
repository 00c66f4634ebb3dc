#include "core/IniDocument.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

#include "core/FoldedNameSet.h"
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

// Numbers every change of every document in the process, so that no two
// texts ever share a revision, not even those of two documents.
std::uint64_t NewRevision() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Calls onLine for each line; CR LF, LF and lone CR all end a line.
template <typename F>
void ForEachLine(std::wstring_view text, F onLine) {
    std::size_t start = 0;
    while (start < text.size()) {
        // A plain loop: find_first_of asks the C library's wmemchr once per
        // character.
        std::size_t end = start;
        while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
        onLine(text.substr(start, end - start));
        if (end == text.size()) break;
        start = end + 1;
        if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
}

enum class LineKind {
    Skipped,
    Header,
    Entry
};

// What a trimmed line is: nothing (empty, or a ";" comment), a section
// header "[name]", or any other line (a key and its value, or a bare name).
LineKind KindOf(std::wstring_view line) {
    if (line.empty() || line.front() == L';') return LineKind::Skipped;
    if (line.size() >= 2 && line.front() == L'[' && line.back() == L']') return LineKind::Header;
    return LineKind::Entry;
}

// The most a section's text and line records can take: each line at its
// trimmed length (blanks around "=" only shorten it) and CR LF.
struct Room {
    std::size_t characters = 0;
    std::size_t lines = 0;
};

// The room the lines under each header take, in the order the headers occur.
std::vector<Room> RoomUnderEachHeader(std::wstring_view text) {
    std::vector<Room> rooms;
    ForEachLine(text, [&](std::wstring_view raw) {
        const std::wstring_view line = Trim(raw);
        switch (KindOf(line)) {
        case LineKind::Skipped:
            break;
        case LineKind::Header:
            rooms.emplace_back();
            break;
        case LineKind::Entry:
            if (!rooms.empty()) {
                rooms.back().characters += line.size() + 2;
                ++rooms.back().lines;
            }
            break;
        }
    });
    return rooms;
}

// Whether the characters at `at` are those of `text`. A loop in place, not
// std::equal or ==, which make each line of a save a call to the C library's
// memcmp or wmemcmp, slow on short texts under Wine.
bool TextAt(const wchar_t* at, std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (at[i] != text[i]) return false;
    }
    return true;
}

std::wstring_view KeyOf(const std::wstring& text, std::size_t start, std::size_t keyLength) {
    return std::wstring_view(text).substr(start, keyLength);
}

}  // namespace

IniDocument::SectionWriter::~SectionWriter() {
    if (rewriting_) dropOldLinesFromHere();
    // The finished text gets a revision of its own: one taken while lines
    // were still coming names no text.
    if (changed_) document_.revision_ = NewRevision();
}

void IniDocument::SectionWriter::reserve(std::size_t lines, std::size_t characters) {
    section_.lines.reserve(lines);
    section_.text.reserve(characters);
}

void IniDocument::SectionWriter::add(std::wstring_view key, std::wstring_view value) {
    if (rewriting_) {
        if (kept_ < section_.lines.size()) {
            const Line& old = section_.lines[kept_];
            const wchar_t* text = section_.text.data() + old.start;
            // Bare names have no "=", so never the length of a key and its
            // value.
            if (old.keyLength == key.size() && old.length == key.size() + 1 + value.size() &&
                TextAt(text, key) && TextAt(text + key.size() + 1, value)) {
                ++kept_;
                return;
            }
        }
        dropOldLinesFromHere();
        rewriting_ = false;
    }
    append(key, value);
}

void IniDocument::SectionWriter::append(std::wstring_view key, std::wstring_view value) {
    AppendLine(section_, key, value);
    markChanged();
}

void IniDocument::SectionWriter::markChanged() noexcept {
    if (changed_) return;
    changed_ = true;
    document_.revision_ = NewRevision();
}

void IniDocument::AppendLine(Section& section, std::wstring_view key, std::wstring_view value) {
    // Room for the line's record first, growing as push_back would: once the
    // text has grown nothing can fail, so a lack of memory changes nothing.
    if (section.lines.size() == section.lines.capacity())
        section.lines.reserve(std::max<std::size_t>(16, section.lines.capacity() * 2));
    // One resize and plain loops: a large save adds a hundred thousand
    // lines, and std::copy would make each key and value a call to the C
    // library's memmove, slow on short texts under Wine.
    const std::size_t start = section.text.size();
    const std::size_t length = key.size() + 1 + value.size();
    section.text.resize(start + length + 2);
    wchar_t* out = section.text.data() + start;
    for (const wchar_t c : key) *out++ = c;
    *out++ = L'=';
    for (const wchar_t c : value) *out++ = c;
    *out++ = L'\r';
    *out = L'\n';
    section.lines.push_back(Line{start, key.size(), length});
}

void IniDocument::SectionWriter::dropOldLinesFromHere() noexcept {
    if (kept_ == section_.lines.size()) return;
    section_.text.resize(section_.lines[kept_].start);
    section_.lines.resize(kept_);
    markChanged();
}

IniDocument IniDocument::Parse(std::wstring_view text) {
    IniDocument doc;
    // Each section gets its room once. Grown line by line, a large section's
    // text and records are copied again and again into fresh memory, which
    // costs more than counting the room first in a pass of its own.
    const std::vector<Room> rooms = RoomUnderEachHeader(text);
    std::size_t headers = 0;
    Section* current = nullptr;  // null before the first header and under a repeated one
    // Names seen so far, so that a file of many sections still parses in linear time.
    FoldedNameSet names({});
    ForEachLine(text, [&](std::wstring_view raw) {
        const std::wstring_view line = Trim(raw);
        const LineKind kind = KindOf(line);
        if (kind == LineKind::Skipped) return;
        if (kind == LineKind::Header) {
            const Room& room = rooms[headers++];
            const std::wstring_view name = Trim(line.substr(1, line.size() - 2));
            if (!names.insert(name)) {
                current = nullptr;
            } else {
                doc.sections_.push_back(Section{std::wstring(name), {}, {}});
                current = &doc.sections_.back();
                current->text.reserve(room.characters);
                current->lines.reserve(room.lines);
            }
            return;
        }
        if (current == nullptr) return;
        const std::size_t eq = line.find(L'=');
        if (eq == std::wstring_view::npos) {
            current->lines.push_back(Line{current->text.size(), line.size(), line.size()});
            current->text += line;
            current->text += L"\r\n";
        } else {
            AppendLine(*current, TrimRight(line.substr(0, eq)), TrimLeft(line.substr(eq + 1)));
        }
    });
    doc.revision_ = NewRevision();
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
        if (line.length != line.keyLength && EqualsIgnoreCase(KeyOf(s->text, line.start, line.keyLength), key))
            return s->text.substr(line.start + line.keyLength + 1, line.length - line.keyLength - 1);
    }
    return {};
}

std::vector<std::wstring> IniDocument::readSection(std::wstring_view section) const {
    std::vector<std::wstring> lines;
    if (const Section* s = findSection(section)) {
        lines.reserve(s->lines.size());
        for (const Line& line : s->lines) lines.push_back(s->text.substr(line.start, line.length));
    }
    return lines;
}

void IniDocument::writeString(std::wstring_view section, std::wstring_view key,
                              std::wstring_view value) {
    Section* s = findSection(section);
    if (s == nullptr) {
        sections_.push_back(Section{std::wstring(section), {}, {}});
        s = &sections_.back();
        revision_ = NewRevision();
    }
    for (auto line = s->lines.begin(); line != s->lines.end(); ++line) {
        if (line->length == line->keyLength || !EqualsIgnoreCase(KeyOf(s->text, line->start, line->keyLength), key))
            continue;
        // The new value takes the old one's place; the lines after it move
        // along with their text.
        const std::size_t valueStart = line->start + line->keyLength + 1;
        const std::size_t oldLength = line->length - line->keyLength - 1;
        if (std::wstring_view(s->text).substr(valueStart, oldLength) == value) return;
        s->text.replace(valueStart, oldLength, value);
        line->length = line->keyLength + 1 + value.size();
        for (auto later = line + 1; later != s->lines.end(); ++later) later->start = later->start - oldLength + value.size();
        revision_ = NewRevision();
        return;
    }
    AppendLine(*s, key, value);
    revision_ = NewRevision();
}

void IniDocument::eraseSection(std::wstring_view section) {
    // Parse never keeps two sections of one name and writeString reuses an
    // existing one, so there is at most one to remove.
    if (std::erase_if(sections_, [&](const Section& s) { return EqualsIgnoreCase(s.name, section); }) != 0)
        revision_ = NewRevision();
}

IniDocument::SectionWriter IniDocument::rewriteSection(std::wstring_view section) {
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return EqualsIgnoreCase(s.name, section); });
    if (it == sections_.end()) {
        sections_.push_back(Section{std::wstring(section), {}, {}});
        revision_ = NewRevision();
        return SectionWriter(*this, sections_.back(), false);
    }
    // Moved to the end whole, so that its text and lines keep their memory:
    // a save of a large project then touches no fresh memory.
    if (it + 1 != sections_.end()) {
        std::rotate(it, it + 1, sections_.end());
        revision_ = NewRevision();
    }
    Section& s = sections_.back();
    if (s.name != section) {
        s.name.assign(section);
        revision_ = NewRevision();
    }
    return SectionWriter(*this, s, true);
}

void IniDocument::serialize(const std::function<void(std::wstring_view)>& write) const {
    for (const Section& s : sections_) {
        write(L"[");
        write(s.name);
        write(L"]\r\n");
        write(s.text);
        write(L"\r\n");
    }
}

std::wstring IniDocument::serialize() const {
    std::size_t length = 0;
    for (const Section& s : sections_) length += s.name.size() + 6 + s.text.size();
    std::wstring text;
    text.reserve(length);
    serialize([&](std::wstring_view piece) { text += piece; });
    return text;
}

}  // namespace core
