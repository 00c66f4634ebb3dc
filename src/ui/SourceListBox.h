#pragma once
// The main window's list of source folder names: a sorted, multi-column,
// owner-drawn list box. Reading and changing its entries goes through here.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ui {

class SourceListBox {
public:
    void attach(HWND list) noexcept { list_ = list; }
    HWND handle() const noexcept { return list_; }

    std::size_t count() const;
    std::vector<std::wstring> items() const;
    // The entry at a position as the list draws it; nothing for a position
    // with no entry or a name longer than a path can be.
    std::optional<std::wstring> itemForDrawing(UINT position) const;
    void add(const std::wstring& name);
    void clear();

    bool hasSelection() const;
    // Removes the selected entry and selects the one that took its place (or
    // the last); returns whether another entry is selected now.
    bool removeSelected();

    // Large fills: the list is not repainted after every entry until redraw
    // is turned on again, which repaints it whole.
    void setRedraw(bool redraw);
    void repaint(bool erase);

    // Entries are one design line high at the window's scale.
    void setItemHeight(int dpi);
    // As many equal columns as the list's width allows at its scale.
    void fitColumns(int dpi);

private:
    HWND list_ = nullptr;
};

// Height of one entry at 96 DPI.
inline constexpr int SourceItemDesignHeight = 15;

}  // namespace ui
