#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Cuts text into the fields between occurrences of the delimiter. Nothing is
// trimmed and empty fields are kept, including one after a trailing
// delimiter; empty text gives no fields. A field that starts with a double
// quote runs to the next lone double quote ("" inside stands for one quote,
// an unclosed quote runs to the end of the text); anything between the
// closing quote and the next delimiter is a field of its own.
std::vector<std::wstring> SplitDelimited(wchar_t delimiter, std::wstring_view text);

// Joins entries with ";" between them and none after the last; an empty
// list gives empty text. A plain entry is written as it is, so the stored
// text of ordinary paths stays what it always was. An entry that would not
// come back whole through SplitDelimited (one holding ";" or starting with a
// double quote, or a lone empty entry) is put in double quotes with every
// quote inside doubled, which SplitDelimited reads back as that one entry.
std::wstring JoinWithSemicolons(const std::vector<std::wstring>& entries);

}  // namespace core
