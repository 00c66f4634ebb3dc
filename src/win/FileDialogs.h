#pragma once
// The system's common item dialogs (open, save, pick folder).

#include <windows.h>
#include <shobjidl.h>

#include <optional>
#include <string>

namespace win {

struct FileDialogOptions {
    std::wstring title;
    std::wstring okLabel;                // empty: the system's own
    std::wstring filterName;             // e.g. L"Veltrane Project"
    std::wstring filterMask;             // e.g. L"*.vlpj"
    std::wstring defaultExtension;       // without the dot; empty: none
    std::wstring initialFolder;          // empty: the system chooses
    std::wstring initialFolderOverride;  // forced folder (SetFolder) rather than a default
    FILEOPENDIALOGOPTIONS addOptions = 0;
    FILEOPENDIALOGOPTIONS removeOptions = 0;
};

// The chosen path, or nothing when the user cancels.
std::optional<std::wstring> ShowOpenDialog(HWND owner, const FileDialogOptions& options);
std::optional<std::wstring> ShowSaveDialog(HWND owner, const FileDialogOptions& options);
std::optional<std::wstring> ShowFolderDialog(HWND owner, const FileDialogOptions& options);

}  // namespace win
