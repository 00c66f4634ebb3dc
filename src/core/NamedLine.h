#pragma once
// A line of text that names something whose name can be long (a drive's
// label), fitted to the room it is shown in. The words around the name say
// what the user needs (how long ago, whether everything is there, the drive's
// letter), so when the whole line is too wide the name is shortened first,
// with an ellipsis in the name only, and the words stay whole.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CopyRecordText.h"

namespace core {

struct NamedLine {
    // The text before, between and after the places the name stands in:
    // one more piece than the name has places. A line without the name has
    // one piece.
    std::vector<std::wstring> around;
    std::wstring name;

    std::wstring whole() const { return withName(name); }
    std::wstring withName(std::wstring_view shown) const;
};

// Width of a text as it would be drawn, in any unit the room is given in.
using MeasureWidth = std::function<int(std::wstring_view)>;

// The whole line when it fits in `room`; else the line with the longest
// start of the name (followed by an ellipsis) that fits; else the line with
// the name shortened to the ellipsis alone, which the caller may cut further
// at its end.
std::wstring FitNamedLine(const NamedLine& line, int room, const MeasureWidth& measure);

// A record's line as `text` makes it, with the place of the drive's name in it.
NamedLine RecordNamedLine(const CopyRecord& record, const std::function<std::wstring(const CopyRecord&)>& text);
// The main window's line for the last copy (LastCopyText), with the place
// of the drive's name in it.
NamedLine LastCopyNamedLine(const std::optional<CopyRecord>& record, std::int64_t now, bool watching);

// A drive as the drive list shows it: the shell's display name ("LABEL
// (E:)"), its label the part that may be shortened. A display name that does
// not hold the letter gets it added, so the letter is always shown; a root
// ("E:\") stands as it is.
NamedLine DriveNamedLine(std::wstring_view displayName, wchar_t letter);

}  // namespace core
