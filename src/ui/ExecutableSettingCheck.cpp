#include "ui/ExecutableSettingCheck.h"

#include <string>

#include "core/ExecutableSetting.h"
#include "core/FolderPaths.h"
#include "win/FileSystem.h"
#include "win/Settings.h"

namespace ui {

bool StoreInstalledToolIfNoneStored(const std::wstring& stored) {
    const std::wstring installed(core::DefaultExecutablePath);
    if (!stored.empty() || !core::HasValidPathCharacters(installed) ||
        !core::NamesExistingFile(win::ReadDirectoryEntry(installed), core::LinkRule::TargetMustExist))
        return false;
    win::settings::WriteExecutablePath(installed);
    return true;
}

bool ExecutableSettingNeedsDialog() {
    const std::wstring stored = win::settings::ReadExecutablePath(L"");
    if (StoreInstalledToolIfNoneStored(stored)) return false;
    // Only the entry's presence is asked here; a broken link is left for the
    // copy run to report rather than nagging at every start.
    return !(!stored.empty() && core::HasValidPathCharacters(stored) &&
             core::NamesExistingFile(win::ReadDirectoryEntry(stored), core::LinkRule::LinkItselfSuffices));
}

}  // namespace ui
