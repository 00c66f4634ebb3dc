#pragma once
// The open and save dialogs of project files: one file type, "Veltrane
// Project" (*.vlpj), starting in the given folder (the user's Documents).

#include <string>

#include "win/FileDialogs.h"

namespace ui {

// A typed name of a file that does not exist comes back as typed.
win::FileDialogOptions OpenProjectDialogOptions(const std::wstring& initialFolder);

// Adds the extension to a name typed without one; asks before replacing a file.
win::FileDialogOptions SaveProjectDialogOptions(const std::wstring& initialFolder);

}  // namespace ui
