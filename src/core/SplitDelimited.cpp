#include "core/SplitDelimited.h"

#include <algorithm>

namespace core {
namespace {

constexpr wchar_t QuoteCharacter = L'"';

// Reads a quoted field starting at text[pos] (the opening quote) and leaves
// pos just past the closing quote, or at the end when there is none.
std::wstring ReadQuoted(std::wstring_view text, std::size_t& pos) {
    std::wstring field;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == QuoteCharacter) {
            ++pos;
            if (pos >= text.size() || text[pos] != QuoteCharacter) return field;
        }
        field.push_back(text[pos]);
        ++pos;
    }
    return field;
}

}  // namespace

std::vector<std::wstring> SplitDelimited(wchar_t delimiter, std::wstring_view text) {
    std::vector<std::wstring> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == QuoteCharacter) {
            fields.push_back(ReadQuoted(text, pos));
        } else {
            const std::size_t end = std::min(text.find(delimiter, pos), text.size());
            fields.emplace_back(text.substr(pos, end - pos));
            pos = end;
        }
        if (pos < text.size() && text[pos] == delimiter) {
            ++pos;
            if (pos == text.size()) fields.emplace_back();
        }
    }
    return fields;
}

std::wstring JoinWithSemicolons(const std::vector<std::wstring>& entries) {
    std::wstring joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != 0) joined.push_back(L';');
        const std::wstring& entry = entries[i];
        // A lone empty entry would otherwise be stored as empty text, which
        // reads back as no entries at all.
        const bool quote = entry.find(L';') != std::wstring::npos || (!entry.empty() && entry.front() == QuoteCharacter) ||
                           (entry.empty() && entries.size() == 1);
        if (!quote) {
            joined += entry;
            continue;
        }
        joined.push_back(QuoteCharacter);
        for (wchar_t c : entry) {
            if (c == QuoteCharacter) joined.push_back(QuoteCharacter);
            joined.push_back(c);
        }
        joined.push_back(QuoteCharacter);
    }
    return joined;
}

}  // namespace core
