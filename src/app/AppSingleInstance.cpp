#include "app/AppSingleInstance.h"

#include "core/CommandLinePayload.h"
#include "core/InstanceHandoff.h"
#include "ui/mainForm.h"
#include "win/MessageBoxes.h"
#include "win/Shell.h"

namespace app {
namespace {

// The running instance as the system reaches it: through its main window.
class InstanceWindow : public core::RunningInstance {
public:
    explicit InstanceWindow(HWND window) : window_(window) {}

    void allowForeground() override {
        // This process was just started by the user, so it may hand the
        // foreground on; without that the running instance could only flash.
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window_, &processId);
        if (processId) ::AllowSetForegroundWindow(processId);
    }
    bool receiveCommandLine(const std::vector<std::wstring>& arguments) override {
        return SendCommandLine(window_, arguments);
    }
    void comeForward() override {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window_, ui::WM_RESTORE_INSTANCE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                              RestoreSendTimeoutMs, &ignored);
    }

private:
    HWND window_;
};

}  // namespace

std::wstring StartLockName() { return StartLockNamePrefix + win::CurrentUserSid(); }

win::NamedMutexLock LockStart() { return win::NamedMutexLock::acquire(StartLockName(), StartLockTimeoutMs); }

bool CheckSingleInstance(win::NamedMutexLock& startLock) {
    HWND running = ::FindWindowW(ui::InstanceWindowClassName, nullptr);
    if (!running) {
        // Nobody else is making a window: this start becomes the instance. So
        // it does too where no lock could be had, as before there was one.
        if (startLock.state() != win::NamedMutexLock::State::Busy) return true;
        // Another start still holds the lock, without a window, long after it
        // should have made one. Starting a second instance beside it would
        // break the rule; the user is told instead, as for a failed handoff.
        win::ShowInformation(L"Unable to activate existing application instance");
        return false;
    }
    // The running instance can be found by every start from now on.
    startLock.release();
    // No window of this process exists, so the box is centred on the screen.
    if (!ActivateRunningInstance(running)) win::ShowInformation(L"Unable to activate existing application instance");
    return false;
}

bool ActivateRunningInstance(HWND window) { return ActivateRunningInstance(window, win::CommandLineArguments()); }

bool ActivateRunningInstance(HWND window, const std::vector<std::wstring>& arguments) {
    InstanceWindow instance(window);
    return core::HandOver(instance, arguments);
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
