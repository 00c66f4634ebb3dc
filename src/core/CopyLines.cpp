/*
 * Builds the main window's lines about a project's copies and fits them into the rows there are.
 * ProjectCopyLines gives either one drive's sentence, with a second line when a copy is due, or
 * one line per drive; LinesInRows must be told by `perDrive` which of the two it has.
 */
#include "core/CopyLines.h"

#include <cwctype>

#include "core/CopyRecordText.h"

namespace core {

std::vector<NamedLine> ProjectCopyLines(const std::vector<CopyRecord>& drives, const CopyInterval& interval,
                                        std::int64_t now, bool watching) {
    if (drives.empty()) return {LastCopyNamedLine(std::nullopt, now, watching)};
    const auto dueOf = [&](const CopyRecord& r) {
        // A copy going on now is not due: it is being made.
        return !r.ended && watching ? DueState{} : DriveDue(r, interval, now);
    };
    if (drives.size() == 1) {
        // Whether it is due goes below the sentence, which then keeps its room.
        std::vector<NamedLine> lines{LastCopyNamedLine(drives.front(), now, watching)};
        std::wstring due = DueText(dueOf(drives.front()));
        if (!due.empty()) {
            // The text now opens a line of its own, so it starts with a capital; LinesInRows makes
            // it small again when it joins the lines.
            due.front() = L'D';
            lines.push_back(NamedLine{{due}, L""});
        }
        return lines;
    }
    std::vector<NamedLine> lines;
    lines.reserve(drives.size());
    for (const CopyRecord& drive : drives)
        lines.push_back(RecordNamedLine(drive, [&](const CopyRecord& r) {
            return DriveCopyText(r, now, watching, dueOf(drive));
        }));
    return lines;
}

std::vector<NamedLine> LinesInRows(std::vector<NamedLine> lines, std::size_t rows, bool perDrive) {
    // No rows counts as one, since back() below needs a line to stand on.
    if (rows == 0) rows = 1;
    if (lines.size() <= rows) return lines;
    if (!perDrive) {
        // One drive's sentence and whether it is due, in one row.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::wstring more = lines[i].whole();
            if (!more.empty()) more.front() = static_cast<wchar_t>(std::towlower(more.front()));
            // Gives "Last copied 9 days ago ...; due since 2 days".
            lines.front().around.back() += L"; " + more;
        }
        lines.resize(1);
        return lines;
    }
    // Five drives in three rows keep the first three lines, and the third ends in "; and 2 more
    // drives".
    const std::size_t more = lines.size() - rows;
    lines.resize(rows);
    lines.back().around.back() +=
        L"; and " + std::to_wstring(more) + (more == 1 ? L" more drive" : L" more drives");
    return lines;
}

std::wstring WholeLines(const std::vector<NamedLine>& lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? L"\r\n" : L"") + lines[i].whole();
    return text;
}

}  // namespace core
