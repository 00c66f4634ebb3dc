#include "app/AppSingleInstance.h"

#include "core/CommandLinePayload.h"
#include "ui/mainForm.h"
#include "win/MessageBoxes.h"
#include "win/Shell.h"

namespace app {

bool CheckSingleInstance() {
    HWND running = ::FindWindowW(ui::InstanceWindowClassName, nullptr);
    if (!running) return true;
    // No window of this process exists, so the box is centred on the screen.
    if (!ActivateRunningInstance(running)) win::ShowInformation(L"Unable to activate existing application instance");
    return false;
}

bool ActivateRunningInstance(HWND window) { return ActivateRunningInstance(window, win::CommandLineArguments()); }

bool ActivateRunningInstance(HWND window, const std::vector<std::wstring>& arguments) {
    bool success = true;
    if (!arguments.empty()) success = SendCommandLine(window, arguments);
    if (success) {
        // This process was just started by the user, so it may hand the
        // foreground on; without that the running instance could only flash.
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        if (processId) ::AllowSetForegroundWindow(processId);
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window, ui::WM_RESTORE_INSTANCE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                              RestoreSendTimeoutMs, &ignored);
    }
    return success;
}

bool SendCommandLine(HWND window) { return SendCommandLine(window, win::CommandLineArguments()); }

bool SendCommandLine(HWND window, const std::vector<std::wstring>& arguments) {
    std::vector<char16_t> block = core::BuildCommandLineBlock(arguments);
    COPYDATASTRUCT data{};
    data.dwData = core::CopyDataSignature;
    data.cbData = static_cast<DWORD>(block.size() * sizeof(char16_t));
    data.lpData = block.data();
    DWORD_PTR result = 0;
    const LRESULT sent = ::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                               SMTO_NORMAL | SMTO_ABORTIFHUNG, CommandLineSendTimeoutMs, &result);
    return sent != 0 && result == 1;
}

}  // namespace app
