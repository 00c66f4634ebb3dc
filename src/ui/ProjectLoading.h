#pragma once
// The steps of showing a project read from its file (core::ReadProject) that
// go through the source list and the user: the entries put into the list,
// then the lines that named none reported. Writing the file back is
// core::WriteProject.

#include <string>
#include <vector>

#include "ui/SourceListBox.h"

namespace ui {

// Replaces the list's entries with `sources`. The list is not repainted after
// every entry, and redraws again on every way out.
void FillSourceList(SourceListBox& list, const std::vector<std::wstring>& sources);

// Reports the Source section's lines that are no entry: the first few one by
// one, then the rest as a count.
void ReportInvalidSourceLines(const std::vector<std::wstring>& lines);

}  // namespace ui
