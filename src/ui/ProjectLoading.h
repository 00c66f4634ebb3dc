#pragma once
// The step of opening a project that fills the source list from the project
// file (the root is one value, read by the caller). Writing the file back is
// core::WriteProject.

#include <windows.h>

#include <string>

#include "core/IniProjectStore.h"
#include "ui/SourceListBox.h"

namespace ui {

// Adds the source entries of the store's project file to the list in the
// file's order. A line that is no entry is reported, the first few one by
// one and the rest as a count at the end. The list is not repainted after
// every entry, and redraws again on every way out.
void LoadSourceList(core::IniProjectStore& project, SourceListBox& list);

}  // namespace ui
