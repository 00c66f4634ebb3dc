#include "win/Launcher.h"

#include <windows.h>
#include <shellapi.h>

#include "win/Shell.h"

namespace win {

void ShellLauncher::launch(const std::wstring& executable, const std::wstring& parameters) {
    // With the mask 0x540 (SEE_MASK_FLAG_NO_UI added): the process handle, and
    // a wait for the shell's DDE conversation to end before the call returns.
    ShellOpen(executable, parameters.c_str(), SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT);
}

}  // namespace win
