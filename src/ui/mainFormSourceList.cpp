#include "ui/mainForm.h"

// Editing the main window's root and source list: typing, browsing, the
// list's buttons and keys, and folders dropped from Explorer.

#include "core/FolderPaths.h"
#include "core/SourceFolders.h"
#include "win/FileDialogs.h"
#include "win/MessageBoxes.h"

namespace ui {

// ---------------------------------------------------------------------------
// Editing the root and the source list

void TfrmMain::showEdited() {
    SetSourceFolderCaption();
    setButtonState();
    session_.ProjectModified = true;
    showFoldersAgainstLastCopy();  // the folders may no longer be those of the last copy
}

void TfrmMain::editRootPathChange() {
    setButtonState();
    session_.ProjectModified = true;
    showFoldersAgainstLastCopy();
}

std::optional<std::wstring> TfrmMain::selectFolder(const wchar_t* title, const std::wstring& startFolder) {
    win::FileDialogOptions options;
    options.title = title;
    options.initialFolderOverride = startFolder;
    auto chosen = win::ShowFolderDialog(hwnd(), options);
    // One dialog serves the root and the list: the next use opens where this one ended.
    if (chosen) lastSelectedFolder_ = *chosen;
    return chosen;
}

void TfrmMain::editRootPathButtonClick() {
    auto chosen = selectFolder(L"Select Root directory", lastSelectedFolder_);
    if (!chosen) return;
    setRootText(*chosen);
    session_.ProjectModified = true;
}

void TfrmMain::btnAddSourceDirectoryClick() {
    const std::wstring root = rootText();
    lastSelectedFolder_ = root;
    auto chosen = selectFolder(L"Select Source directory", root);
    if (!chosen) return;
    const std::wstring name = core::LastPathComponent(*chosen);
    // A drive root has no name of its own to list.
    if (name.empty()) return;
    if (core::ContainsIgnoringCase(listSourceDirectories_.items(), name)) {
        win::ShowInformation(L"Item already exists");
        return;
    }
    listSourceDirectories_.add(name);
    showEdited();
}

void TfrmMain::btnRemoveSourceDirectoryClick() {
    if (listSourceDirectories_.removeSelected()) ActionSourceItemSelectionChangeExecute();
    showEdited();
}

void TfrmMain::btnClearSourceDirectoriesClick() {
    listSourceDirectories_.clear();
    showEdited();
}

void TfrmMain::refreshFolderPresence() {
    folderPresence_.refresh(rootText());
    listSourceDirectories_.repaint(false);
}

// Delete in the list does what the Remove button would do, when it could.
LRESULT TfrmMain::sourceListKey(int key) {
    if (key != VK_DELETE) return -1;  // the list's own handling
    if (::IsWindowEnabled(btnRemoveSourceDirectory_)) btnRemoveSourceDirectoryClick();
    return -2;
}

void TfrmMain::ActionSourceItemSelectionChangeExecute() {
    ::EnableWindow(btnRemoveSourceDirectory_, listSourceDirectories_.hasSelection());
}

void TfrmMain::filesDropped(HDROP drop) {
    if (!droppedFolders_.take(drop, rootText(), listSourceDirectories_)) return;
    // Not an oversight: a drop leaves the project unmodified.
    SetSourceFolderCaption();
    setButtonState();
    showFoldersAgainstLastCopy();
}

void TfrmMain::FormResize() { listSourceDirectories_.fitColumns(dpi()); }

}  // namespace ui
