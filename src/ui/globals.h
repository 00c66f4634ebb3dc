#pragma once
// The main window's session state: the open project's identity, the copy
// tool's list file, whether the copy dialogs are showing and the recent
// projects. Only the main window (and tests driving it) use it; it lives as
// long as the main window.

#include <string>
#include <vector>

namespace globals {

inline std::wstring ProjectFileName;                 // empty while the project is untitled
inline bool ProjectModified = false;                 // unsaved edits of the root or the list
inline std::wstring TemporaryFileName;               // the copy tool's list file; empty when none
inline bool CopyDialogOpen = false;                  // copy options or run window showing
inline std::vector<std::wstring> RecentProjectList;  // most recent first

}  // namespace globals
