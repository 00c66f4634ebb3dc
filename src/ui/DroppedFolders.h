#pragma once
// Folders dropped from Explorer onto the main window: each folder directly
// inside the root joins the source list once, without regard to case; files
// are passed over. While a drop is taken in, the window shows the hourglass.

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "ui/SourceListBox.h"

namespace ui {

class DroppedFolders {
public:
    // True while a drop is being taken in (the window's WM_SETCURSOR asks).
    bool busy() const noexcept { return busy_; }

    // Takes in a drop and finishes it on every way out. Without a root
    // nothing is taken and the user is asked to choose one first. The first
    // path that cannot be read, or a folder from elsewhere than the root,
    // ends the drop with a message; what was added until then stays.
    // Returns whether a root was there (the list may have changed).
    bool take(HDROP drop, const std::wstring& root, SourceListBox& list);

private:
    void addFolders(HDROP drop, const std::wstring& root, SourceListBox& list);

    bool busy_ = false;
};

}  // namespace ui
