#pragma once
// The open project's state as the main window holds it: the project's
// identity, the copy tool's list file, whether the copy dialogs are showing
// and the recent projects. Each main window starts with a fresh one.

#include <string>
#include <vector>

namespace ui {

struct ProjectSession {
    std::wstring ProjectFileName;                 // empty while the project is untitled
    bool ProjectModified = false;                 // unsaved edits of the root or the list
    std::wstring TemporaryFileName;               // the copy tool's list file; empty when none
    bool CopyDialogOpen = false;                  // copy options or run window showing
    std::vector<std::wstring> RecentProjectList;  // most recent first
};

}  // namespace ui
