#pragma once
// The start-up check of the copy tool's path: a usable stored path, or the
// installed tool stored in its place, lets the program start without asking.

#include <string>

namespace ui {

// Reads the stored path (and stores the installed tool's path when none was
// stored and it is there); true when the settings dialog has to ask for it.
bool ExecutableSettingNeedsDialog();

// Nothing stored and the installed tool there: stores the installed tool's
// path and returns true. Both the check and the settings dialog begin so.
bool StoreInstalledToolIfNoneStored(const std::wstring& stored);

}  // namespace ui
