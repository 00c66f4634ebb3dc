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
// list gives empty text. Nothing is quoted: that is the stored format, so an
// entry holding ";" or starting with a double quote does not come back
// unchanged through SplitDelimited.
std::wstring JoinWithSemicolons(const std::vector<std::wstring>& entries);

}  // namespace core
