#include "ui/ExecutableSettingCheck.h"

#include <string>

#include "core/ExecutableSetting.h"
#include "win/FileSystem.h"
#include "win/Settings.h"

namespace ui {

bool ExecutableSettingNeedsDialog() {
    const std::wstring stored = win::settings::ReadExecutablePath(L"");
    const std::wstring installed(core::DefaultExecutablePath);
    if (stored.empty() &&
        core::NamesExistingFile(win::ReadDirectoryEntry(installed), core::LinkRule::TargetMustExist)) {
        win::settings::WriteExecutablePath(installed);
        return false;
    }
    // Only the entry's presence is asked here; a broken link is left for the
    // copy run to report rather than nagging at every start.
    return !(!stored.empty() && core::HasValidPathCharacters(stored) &&
             core::NamesExistingFile(win::ReadDirectoryEntry(stored), core::LinkRule::LinkItselfSuffices));
}

}  // namespace ui
