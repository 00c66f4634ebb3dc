#pragma once
// The main window's line about the open project's last copy ("Last copied 3
// days ago to BACKUP-A: all 3,210 files there", "Copying to BACKUP-A...",
// "Not copied yet"), and whether the project's folders are those of that copy.
// It reads the project's record from the settings store only, never the
// drive or the project's folders, and knows which projects' copies this
// program still follows.
//
// The control's text is always the whole line (what a screen reader reads),
// and so is its tooltip; what is drawn is fitted to the control's width with
// the drive's name shortened first, so that how long ago and whether all is
// there are never cut off.

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyRecord.h"
#include "core/NamedLine.h"
#include "win/ToolTip.h"

namespace ui {

class LastCopyLine {
public:
    // The control must be an owner-drawn static (SS_OWNERDRAW | SS_NOTIFY).
    void attach(HWND owner, HWND label);
    HWND handle() const noexcept { return label_; }

    // The folders the project's list names now. Made only when the project
    // has a record to hold them against: a path for each of a large list's
    // entries costs more than the save or open that shows the line.
    using ListedFolders = std::function<std::vector<std::wstring>()>;

    // Shows the line for the project (nothing for an untitled one) whose
    // list names `folders` now, its record read again.
    void show(const std::wstring& project, const ListedFolders& folders);
    // The project's list or root was edited: the line is made again from the
    // record already read, which edits do not change.
    void foldersChanged(const std::wstring& project, const ListedFolders& folders);
    // The control was laid out again: drawn anew for its width.
    void laidOut(int dpi);
    // WM_DRAWITEM of the control.
    void draw(const DRAWITEMSTRUCT& item) const;

    // A copy of the project is followed from now on, or no longer.
    void followed(const std::wstring& project, bool following);
    bool isFollowed(const std::wstring& project) const;

private:
    void compose(const ListedFolders& folders);

    HWND label_ = nullptr;
    std::wstring project_;                    // whose record was read last
    std::optional<core::CopyRecord> record_;  // as it was read then
    core::NamedLine line_;
    win::ToolTip tip_;
    std::map<std::wstring, int> following_;  // by record key name: copies followed now
};

}  // namespace ui
