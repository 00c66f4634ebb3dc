#include "win/Launcher.h"

#include <windows.h>
#include <shellapi.h>

#include "win/UniqueHandle.h"

namespace win {

void ShellLauncher::launch(const std::wstring& executable, const std::wstring& parameters) {
    SHELLEXECUTEINFOW request{sizeof(request)};
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;  // 0x540
    request.hwnd = nullptr;
    request.lpVerb = L"Open";
    request.lpFile = executable.c_str();
    request.lpParameters = parameters.c_str();
    request.lpDirectory = nullptr;
    request.nShow = SW_SHOWNORMAL;
    // A failed start stays unreported: the shell's messages are suppressed.
    ::ShellExecuteExW(&request);
    // Nobody waits for the program, so its handle is released at once.
    UniqueKernelHandle process(request.hProcess);
}

}  // namespace win
