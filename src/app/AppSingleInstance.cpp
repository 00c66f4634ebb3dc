#include "app/AppSingleInstance.h"

#include "core/CommandLinePayload.h"
#include "ui/mainForm.h"
#include "win/FileSystem.h"
#include "win/MessageBoxes.h"
#include "win/Shell.h"
#include "win/UniqueHandle.h"

namespace app {
namespace {

constexpr const wchar_t* ActivationFailed = L"Unable to activate existing application instance";

// The running instance as the system reaches it: through its main window.
class InstanceWindow : public core::RunningInstance {
public:
    // The process is opened before anything is sent, so that waiting for it
    // to go waits for that process and not for another given its number.
    explicit InstanceWindow(HWND window) : window_(window) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window_, &processId);
        if (processId) process_.reset(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        processId_ = processId;
    }

    void allowForeground() override {
        // This process was just started by the user, so it may hand the
        // foreground on; without that the running instance could only flash.
        if (processId_) ::AllowSetForegroundWindow(processId_);
    }
    core::HandOverAnswer receiveCommandLine(const std::vector<std::wstring>& arguments) override {
        return SendCommandLineForAnswer(window_, arguments);
    }
    void comeForward() override {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window_, ui::WM_APP_RESTORE_INSTANCE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                              RestoreSendTimeoutMs, &ignored);
    }

    bool windowGone() const { return !::IsWindow(window_); }
    // Waits, at most that long, for the process to end; false when it cannot
    // be waited for at all.
    bool waitForEnd(DWORD timeoutMs) const {
        if (!process_) return false;
        const DWORD waited = ::WaitForSingleObject(process_.get(), timeoutMs);
        return waited == WAIT_OBJECT_0 || waited == WAIT_TIMEOUT;
    }

private:
    HWND window_;
    DWORD processId_ = 0;
    win::UniqueKernelHandle process_;
};

}  // namespace

std::wstring StartLockName() { return StartLockNamePrefix + win::CurrentUserSid(); }

std::vector<std::wstring> StartArguments() {
    std::vector<std::wstring> arguments = win::CommandLineArguments();
    if (!arguments.empty() && !arguments.front().empty()) arguments.front() = win::FullPath(arguments.front());
    return arguments;
}

win::NamedMutexLock LockStart() { return win::NamedMutexLock::acquire(StartLockName(), StartLockTimeoutMs); }

StartDecision CheckSingleInstance(win::NamedMutexLock& startLock, const std::vector<std::wstring>& arguments) {
    HWND running = ::FindWindowW(ui::InstanceWindowClassName, nullptr);
    if (!running) {
        // Nobody else is making a window: this start becomes the instance. So
        // it does too where no lock could be had, as before there was one.
        if (startLock.state() != win::NamedMutexLock::State::Busy) return StartDecision::BecomeInstance;
        // Another start still holds the lock, without a window, long after it
        // should have made one. Starting a second instance beside it would
        // break the rule; the user is told instead, as for a failed handoff.
        win::ShowInformation(ActivationFailed);
        return StartDecision::End;
    }
    // The running instance can be found by every start from now on.
    startLock.release();
    InstanceWindow instance(running);
    const core::HandOverAnswer answer = core::HandOver(instance, arguments);
    if (answer == core::HandOverAnswer::Accepted) return StartDecision::End;
    // An instance on its way out opens nothing more; one whose window went
    // between the look and the send has ended too. The project is then this
    // start's to open, once that instance is gone; one whose way out a failed
    // save stopped takes it when it is handed over again.
    const bool ending = answer == core::HandOverAnswer::Ending || instance.windowGone();
    if (ending && instance.waitForEnd(EndingInstanceTimeoutMs)) return StartDecision::LookAgain;
    // No window of this process exists, so the box is centered on the screen.
    win::ShowInformation(ActivationFailed);
    return StartDecision::End;
}

std::optional<win::NamedMutexLock> SettleStart(const std::vector<std::wstring>& arguments) {
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        win::NamedMutexLock startLock = LockStart();
        switch (CheckSingleInstance(startLock, arguments)) {
        case StartDecision::BecomeInstance: return startLock;
        case StartDecision::End: return std::nullopt;
        case StartDecision::LookAgain: break;
        }
    }
    win::ShowInformation(ActivationFailed);
    return std::nullopt;
}

bool ActivateRunningInstance(HWND window, const std::vector<std::wstring>& arguments) {
    InstanceWindow instance(window);
    return core::HandOver(instance, arguments) == core::HandOverAnswer::Accepted;
}

bool SendCommandLine(HWND window, const std::vector<std::wstring>& arguments) {
    return SendCommandLineForAnswer(window, arguments) == core::HandOverAnswer::Accepted;
}

core::HandOverAnswer SendCommandLineForAnswer(HWND window, const std::vector<std::wstring>& arguments) {
    std::vector<char16_t> block = core::BuildCommandLineBlock(arguments);
    COPYDATASTRUCT data{};
    data.dwData = core::CopyDataSignature;
    data.cbData = static_cast<DWORD>(block.size() * sizeof(char16_t));
    data.lpData = block.data();
    DWORD_PTR result = 0;
    const LRESULT sent = ::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                               SMTO_NORMAL | SMTO_ABORTIFHUNG, CommandLineSendTimeoutMs, &result);
    if (sent == 0) return core::HandOverAnswer::Refused;
    if (result == static_cast<DWORD_PTR>(core::CommandLineAccepted)) return core::HandOverAnswer::Accepted;
    if (result == static_cast<DWORD_PTR>(core::CommandLineReceiverEnding)) return core::HandOverAnswer::Ending;
    return core::HandOverAnswer::Refused;
}

}  // namespace app
