#include "win/ParentConsole.h"

#include <atomic>
#include <string>

#include "core/Error.h"
#include "core/TextEncoding.h"

namespace win {
namespace {

bool IsUsable(HANDLE handle) {
    return handle && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The handler is a plain function: it finds the run's events here.
std::atomic<HANDLE> CancelEvent{nullptr};
std::atomic<HANDLE> FinishedEvent{nullptr};

// How long a closing console waits for the run's last lines: the system
// ends the process some five seconds after the close.
constexpr DWORD CloseGraceMs = 4000;

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
    if (HANDLE cancel = CancelEvent.load()) ::SetEvent(cancel);
    // Ctrl+C and Ctrl+Break leave the process running: the run ends itself.
    if (type == CTRL_CLOSE_EVENT)
        if (HANDLE finished = FinishedEvent.load()) ::WaitForSingleObject(finished, CloseGraceMs);
    return TRUE;
}

}  // namespace

ParentConsole::ParentConsole() noexcept {
    // A script's redirection or pipe is handed in as the standard output.
    HANDLE given = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // Attached in any case: Ctrl+C and the close come through the console.
    attached_ = ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (IsUsable(given)) {
        output_ = given;
    } else if (attached_) {
        ownOutput_.reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        if (ownOutput_) output_ = ownOutput_.get();
    }
    DWORD mode = 0;
    console_ = output_ && ::GetConsoleMode(output_, &mode);
}

ParentConsole::~ParentConsole() {
    ownOutput_.reset();
    if (attached_) ::FreeConsole();
}

bool ParentConsole::write(std::wstring_view text) noexcept {
    if (!output_) return false;
    if (console_) {
        DWORD written = 0;
        return ::WriteConsoleW(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE;
    }
    try {
        const std::string bytes = core::EncodeUtf8(text);
        DWORD written = 0;
        return ::WriteFile(output_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    } catch (...) {
        return false;
    }
}

ConsoleCancel::ConsoleCancel()
    : cancelled_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), finished_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!cancelled_ || !finished_) throw core::Error(L"The run's events could not be made");
    CancelEvent = cancelled_.get();
    FinishedEvent = finished_.get();
    // A process started in a group of its own ignores Ctrl+C until asked.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    ::SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

ConsoleCancel::~ConsoleCancel() {
    ::SetConsoleCtrlHandler(&OnConsoleControl, FALSE);
    finished();
    CancelEvent = nullptr;
    FinishedEvent = nullptr;
}

bool ConsoleCancel::requested() const noexcept { return ::WaitForSingleObject(cancelled_.get(), 0) == WAIT_OBJECT_0; }

void ConsoleCancel::finished() noexcept { ::SetEvent(finished_.get()); }

}  // namespace win
