#include "ui/ProjectLoading.h"

#include "core/ProjectNames.h"
#include "win/MessageBoxes.h"
#include "win/ScopeExit.h"

namespace ui {
void LoadSourceList(core::IniProjectStore& project, SourceListBox& list) {
    // Large projects: fill the list without repainting after every entry.
    list.setRedraw(false);
    std::size_t invalidLines = 0;
    {
        auto redraw = win::ScopeExit([&list] { list.setRedraw(true); });
        for (const std::wstring& line : project.readSection(core::SourceSection)) {
            if (auto entry = core::SourceEntryFromLine(line)) {
                list.add(*entry);
            } else if (++invalidLines <= core::InvalidSourceLinesShown) {
                list.setRedraw(true);
                win::ShowInformation(core::FormatInvalidSourceLine(line));
                list.setRedraw(false);
            }
        }
    }
    list.repaint(true);
    if (invalidLines > core::InvalidSourceLinesShown)
        win::ShowInformation(core::FormatMoreInvalidSourceLines(invalidLines - core::InvalidSourceLinesShown));
}

}  // namespace ui
