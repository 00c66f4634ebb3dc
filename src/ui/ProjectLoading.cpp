#include "ui/ProjectLoading.h"

#include "core/ProjectNames.h"
#include "win/MessageBoxes.h"

namespace ui {
void LoadSourceList(core::IniProjectStore& project, SourceListBox& list) {
    // Large projects: fill the list without repainting after every entry.
    list.setRedraw(false);
    std::size_t invalidLines = 0;
    try {
        for (const std::wstring& line : project.readSection(core::kSourceSection)) {
            if (auto entry = core::SourceEntryFromLine(line)) {
                list.add(*entry);
            } else if (++invalidLines <= core::kInvalidSourceLinesShown) {
                list.setRedraw(true);
                win::ShowInformation(core::FormatInvalidSourceLine(line));
                list.setRedraw(false);
            }
        }
    } catch (...) {
        list.setRedraw(true);
        throw;
    }
    list.setRedraw(true);
    list.repaint(true);
    if (invalidLines > core::kInvalidSourceLinesShown)
        win::ShowInformation(core::FormatMoreInvalidSourceLines(invalidLines - core::kInvalidSourceLinesShown));
}

}  // namespace ui
