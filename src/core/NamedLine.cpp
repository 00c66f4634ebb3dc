#include "core/NamedLine.h"

#include <algorithm>

namespace core {
namespace {

constexpr wchar_t Ellipsis = L'\u2026';
// Stands for the drive's name while the line's words are built around it: a
// character of the private use area, which no label or word holds.
constexpr wchar_t NamePlace = L'\uE000';

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The start of the name that keeps `count` units, never half a surrogate
// pair nor a trailing blank before the ellipsis.
std::wstring Shortened(std::wstring_view name, std::size_t count) {
    if (count > 0 && IsHighSurrogate(name[count - 1])) --count;
    while (count > 0 && name[count - 1] == L' ') --count;
    return std::wstring(name.substr(0, count)) + Ellipsis;
}

}  // namespace

std::wstring NamedLine::withName(std::wstring_view shown) const {
    std::wstring text;
    for (std::size_t i = 0; i < around.size(); ++i) {
        if (i) text += shown;
        text += around[i];
    }
    return text;
}

std::wstring FitNamedLine(const NamedLine& line, int room, const MeasureWidth& measure) {
    std::wstring text = line.whole();
    if (line.around.size() < 2 || line.name.empty() || measure(text) <= room) return text;
    // The longest start of the name that fits; wider text for a longer start.
    std::size_t fits = 0, tooLong = line.name.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (measure(line.withName(Shortened(line.name, middle))) <= room) fits = middle;
        else tooLong = middle;
    }
    return line.withName(Shortened(line.name, fits));
}

NamedLine RecordNamedLine(const CopyRecord& record, const std::function<std::wstring(const CopyRecord&)>& text) {
    NamedLine line;
    // A drive without a label is named by its letter ("drive E"), which is
    // short and must never be shortened.
    if (record.drive.label.empty()) {
        line.around.push_back(text(record));
        return line;
    }
    line.name = DriveName(record.drive);
    CopyRecord marked = record;
    marked.drive.label.assign(1, NamePlace);
    const std::wstring markedText = text(marked);
    std::size_t start = 0;
    for (std::size_t at = markedText.find(NamePlace); at != std::wstring::npos; at = markedText.find(NamePlace, start)) {
        line.around.push_back(markedText.substr(start, at - start));
        start = at + 1;
    }
    line.around.push_back(markedText.substr(start));
    return line;
}

NamedLine LastCopyNamedLine(const std::optional<CopyRecord>& record, std::int64_t now, bool watching) {
    if (!record) return NamedLine{{LastCopyText(record, now, watching)}, L""};
    return RecordNamedLine(*record, [&](const CopyRecord& r) { return LastCopyText(r, now, watching); });
}

NamedLine DriveNamedLine(std::wstring_view displayName, wchar_t letter) {
    const std::wstring tail = std::wstring(L"(") + letter + L":)";
    NamedLine line;
    const std::size_t at = displayName.rfind(tail);
    if (at == std::wstring_view::npos) {
        if (displayName.starts_with(std::wstring{letter, L':'})) {
            line.around.emplace_back(displayName);  // the root itself: nothing to shorten
            return line;
        }
        line.name = displayName;
        line.around = {L"", (displayName.empty() ? L"" : L" ") + tail};
        return line;
    }
    std::size_t nameEnd = at;
    while (nameEnd > 0 && displayName[nameEnd - 1] == L' ') --nameEnd;
    line.name = displayName.substr(0, nameEnd);
    line.around = {L"", std::wstring(displayName.substr(nameEnd))};
    return line;
}

}  // namespace core
