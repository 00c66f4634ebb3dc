#include "win/Launcher.h"

#include <windows.h>
#include <shellapi.h>

#include "win/ErrorBox.h"

namespace win {

core::LaunchOutcome ShellLauncher::launch(const std::wstring& executable, const std::wstring& parameters) {
    lastProcess_.reset();
    // With the mask 0x540 (SEE_MASK_FLAG_NO_UI added): the process handle, and
    // a wait for the shell's DDE conversation to end before the call returns.
    SHELLEXECUTEINFOW request{sizeof(request)};
    request.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT;
    request.lpVerb = L"Open";
    request.lpFile = executable.c_str();
    request.lpParameters = parameters.c_str();
    request.nShow = SW_SHOWNORMAL;
    const BOOL started = ::ShellExecuteExW(&request);
    const DWORD error = ::GetLastError();
    // Owned at once, whatever the outcome, so that it is never left open.
    lastProcess_.reset(request.hProcess);
    core::LaunchOutcome outcome;
    if (!started) {
        outcome.failure = SystemMessage(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
        // Some of the system's texts name the file as an insert ("Bad EXE format for %1").
        for (std::size_t at; (at = outcome.failure.find(L"%1")) != std::wstring::npos;)
            outcome.failure.replace(at, 2, executable);
        return outcome;
    }
    outcome.started = true;
    if (lastProcess_) outcome.processId = ::GetProcessId(lastProcess_.get());
    return outcome;
}

}  // namespace win
