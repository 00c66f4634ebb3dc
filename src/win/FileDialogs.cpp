/*
 * Shows the system's file dialogs and returns the path picked. The three public functions differ
 * only in the dialog class and the extra option they give to run, which creates the dialog,
 * applies the options, shows it and reads the result. A cancel gives an empty result, other
 * failures of creating, showing or reading throw, and failed settings are passed over. The calling
 * thread must have COM initialised.
 */
#include "win/FileDialogs.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include "win/Result.h"
#include "win/UniqueHandle.h"

using Microsoft::WRL::ComPtr;

namespace win {
namespace {

// A folder that cannot be resolved is passed over, and the dialog opens where it otherwise would.
void setFolder(IFileDialog* dialog, const std::wstring& folder, bool force) {
    if (folder.empty()) return;
    ComPtr<IShellItem> item;
    if (SUCCEEDED(::SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&item)))) {
        // SetDefaultFolder counts only while the dialog has no recently used folder; SetFolder
        // takes precedence over that.
        if (force) dialog->SetFolder(item.Get());
        else dialog->SetDefaultFolder(item.Get());
    }
}

std::optional<std::wstring> run(REFCLSID kind, HWND owner, const FileDialogOptions& options,
                                FILEOPENDIALOGOPTIONS modeOptions) {
    ComPtr<IFileDialog> dialog;
    ThrowIfFailed(::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)),
                  L"Opening the file dialog");
    FILEOPENDIALOGOPTIONS current = 0;
    dialog->GetOptions(&current);
    // Removal beats both the additions and the dialog's own options, but FOS_FORCEFILESYSTEM comes
    // last and cannot be removed, as the result is read as a file system path.
    dialog->SetOptions(((current | modeOptions | options.addOptions) & ~options.removeOptions) |
                       FOS_FORCEFILESYSTEM);
    if (!options.title.empty()) dialog->SetTitle(options.title.c_str());
    if (!options.okLabel.empty()) dialog->SetOkButtonLabel(options.okLabel.c_str());
    if (!options.filterMask.empty()) {
        COMDLG_FILTERSPEC fileType{options.filterName.c_str(), options.filterMask.c_str()};
        dialog->SetFileTypes(1, &fileType);
        // The index counts from 1.
        dialog->SetFileTypeIndex(1);
    }
    if (!options.defaultExtension.empty()) dialog->SetDefaultExtension(options.defaultExtension.c_str());
    setFolder(dialog.Get(), options.initialFolder, false);
    setFolder(dialog.Get(), options.initialFolderOverride, true);

    HRESULT shown = dialog->Show(owner);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    ThrowIfFailed(shown, L"Showing the file dialog");
    ComPtr<IShellItem> result;
    ThrowIfFailed(dialog->GetResult(&result), L"Reading the file dialog's choice");
    UniqueCoTaskMemory<wchar_t> path;
    ThrowIfFailed(result->GetDisplayName(SIGDN_FILESYSPATH, path.put()), L"Reading the file dialog's choice");
    return std::wstring(path.get());
}

}  // namespace

std::optional<std::wstring> ShowOpenDialog(HWND owner, const FileDialogOptions& options) {
    return run(CLSID_FileOpenDialog, owner, options, 0);
}

std::optional<std::wstring> ShowSaveDialog(HWND owner, const FileDialogOptions& options) {
    return run(CLSID_FileSaveDialog, owner, options, 0);
}

std::optional<std::wstring> ShowFolderDialog(HWND owner, const FileDialogOptions& options) {
    return run(CLSID_FileOpenDialog, owner, options, FOS_PICKFOLDERS);
}

}  // namespace win
