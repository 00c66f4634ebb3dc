#pragma once
// The main window's lines about the open project's copies: its last copy
// ("Last copied 3 days ago to BACKUP-A: all 3,210 files there", "Copying to
// BACKUP-A...", "Not copied yet"), or, once it was copied to several drives,
// a line per drive, the most recent first ("BACKUP-B: 41 days ago, due since
// 34 days"); a drive due for a copy says so. The first line also says
// whether the project's folders are those of its last copy. It reads the
// project's records from the settings store only, never the drives or the
// project's folders, and knows which projects' copies this program still
// follows.
//
// The control's text is always every line whole (what a screen reader
// reads), and so is its tooltip. What is drawn is as many lines as the
// control's height holds, the last of them saying how many drives more there
// are, each fitted to the width with the drive's name shortened first, so
// that how long ago, whether all is there and whether it is due are never
// cut off.

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyDue.h"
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

    // Shows the lines for the project (nothing for an untitled one) whose
    // list names `folders` now, its records and copy interval read again.
    void show(const std::wstring& project, const ListedFolders& folders);
    // The project's list or root was edited: the lines are made again from
    // the records already read, which edits do not change.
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
    std::wstring project_;                  // whose records were read last
    std::vector<core::CopyRecord> drives_;  // as they were read then, the most recent first
    core::CopyInterval interval_;
    std::vector<core::NamedLine> lines_;
    win::ToolTip tip_;
    std::map<std::wstring, int> following_;  // by record key name: copies followed now
};

}  // namespace ui
