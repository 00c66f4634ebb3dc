/*
 * Fills the source list with redrawing held off, and reports invalid lines in message boxes up to
 * a fixed limit.
 */
#include "ui/ProjectLoading.h"

#include "core/ProjectNames.h"
#include "win/MessageBoxes.h"
#include "win/ScopeExit.h"

namespace ui {

void FillSourceList(SourceListBox& list, const std::vector<std::wstring>& sources) {
    // Large projects: fill the list without repainting after every entry.
    list.setRedraw(false);
    {
        auto redraw = win::ScopeExit([&list] { list.setRedraw(true); });
        list.clear();
        for (const std::wstring& source : sources) list.add(source);
    }
    // Comes after the guard's block, since invalidating the list has no effect while its redrawing
    // is off.
    list.repaint(true);
}

void ReportInvalidSourceLines(const std::vector<std::wstring>& lines) {
    for (std::size_t i = 0; i < lines.size() && i < core::InvalidSourceLinesShown; ++i)
        win::ShowInformation(core::FormatInvalidSourceLine(lines[i]));
    // With two lines more than the limit, this last box reports 2.
    if (lines.size() > core::InvalidSourceLinesShown)
        win::ShowInformation(core::FormatMoreInvalidSourceLines(lines.size() - core::InvalidSourceLinesShown));
}

}  // namespace ui
