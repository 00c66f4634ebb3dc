/*
 * Prepares the options for opening and saving project files: both start from the same title,
 * filter and folder settings, then each adjusts the dialog's flags.
 */
#include "ui/ProjectDialogs.h"

namespace ui {
namespace {

// "Veltrane", not "Kestomar": the project files' own name in every dialog.
win::FileDialogOptions projectDialogOptions(const wchar_t* title, const std::wstring& initialFolder) {
    win::FileDialogOptions options;
    options.title = title;
    options.filterName = L"Veltrane Project";
    options.filterMask = L"*.vlpj";
    options.initialFolder = initialFolder;
    return options;
}

}  // namespace

win::FileDialogOptions OpenProjectDialogOptions(const std::wstring& initialFolder) {
    auto options = projectDialogOptions(L"Open Veltrane Project", initialFolder);
    // The system's open dialog has both flags set by default, so they have to be taken away, not
    // just left unset.
    options.removeOptions = FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
    return options;
}

win::FileDialogOptions SaveProjectDialogOptions(const std::wstring& initialFolder) {
    auto options = projectDialogOptions(L"Save Veltrane Project", initialFolder);
    options.defaultExtension = L"vlpj";
    options.addOptions = FOS_OVERWRITEPROMPT | FOS_CREATEPROMPT;
    return options;
}

}  // namespace ui
