#pragma once
// The main window's list of source folder names: a sorted, multi-column,
// owner-drawn list box. Reading and changing its entries goes through here.
// It keeps its own copy of the entries, followed from the list's messages
// whoever sends them, so that saving, copying or checking for a duplicate
// reads them without asking the list for each one.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ListMirror.h"

namespace ui {

class SourceListBox {
public:
    SourceListBox() = default;
    // Gives the list its own procedure back: the list may outlive this object.
    ~SourceListBox();
    SourceListBox(const SourceListBox&) = delete;
    SourceListBox& operator=(const SourceListBox&) = delete;

    // Starts following the list's changes; until the list is destroyed.
    void attach(HWND list);
    HWND handle() const noexcept { return list_; }

    std::size_t count() const;
    // Every entry in the list's order; valid until the list next changes.
    const std::vector<std::wstring>& items();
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
    static LRESULT CALLBACK followChanges(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    void followChange(UINT message, WPARAM wParam, LPARAM lParam, LRESULT result) noexcept;

    HWND list_ = nullptr;
    WNDPROC listProcedure_ = nullptr;
    core::ListMirror entries_;
    // Set when a change could not be followed (a message that adds entries
    // it does not name, or no memory to copy one): the next read asks the
    // list for every entry and starts the copy again.
    bool lost_ = false;
};

// Height of one entry at 96 DPI.
inline constexpr int SourceItemDesignHeight = 15;

}  // namespace ui
