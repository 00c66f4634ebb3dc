#include "ui/processingForm.h"

#include <commctrl.h>

#include "ui/WindowMessages.h"
#include "win/Controls.h"
#include "win/DialogKeys.h"
#include "win/Launcher.h"
#include "win/Layout.h"
#include "win/ScopeExit.h"

namespace ui {
namespace {

constexpr int DesignWidth = 640;  // the outer size, also the smallest
constexpr int DesignHeight = 480;

// Lines wait for this timer: a few times a frame, however fast the run logs.
constexpr UINT_PTR ShowLinesTimer = 1;
constexpr UINT ShowLinesInterval = 16;

}  // namespace

// The creation handler's work is done with the object, not with the window:
// the list the creator hands in before showing is the run's.
TfrmProcessing::TfrmProcessing() { SourceSubdirectoryList.clear(); }

void TfrmProcessing::FormClose() { SourceSubdirectoryList.clear(); }

win::Frame TfrmProcessing::frame() const {
    const win::DesignSize size{DesignWidth, DesignHeight, true};
    return {ProcessingWindowClassName, L"Copying...", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
            WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, size, size};
}

void TfrmProcessing::createControls() {
    memoOutput_ = win::CreateControl(hwnd(), WC_EDITW, L"",
                                     WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                         ES_AUTOHSCROLL | ES_WANTRETURN,
                                     ProcessingIds::Output, WS_EX_CLIENTEDGE);
    // The log may outgrow the edit control's default limit of 32K characters.
    ::SendMessageW(memoOutput_, EM_SETLIMITTEXT, 0, 0);
    results_.attach(hwnd(), WM_APP_RESULTS_WAITING);
    win::LetDialogKeysLeave(memoOutput_);
    btnClose_ = win::CreateControl(hwnd(), WC_BUTTONW, L"&Close", WS_TABSTOP | WS_GROUP | WS_DISABLED, ProcessingIds::Close);
}

// The log fills the window above the button bar, which holds Close alone.
void TfrmProcessing::layoutControls() {
    if (!memoOutput_) return;
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const int dpi = this->dpi();
    const int bar = win::Scale(win::ButtonBarHeight, dpi);
    const int buttonWidth = win::Scale(win::ButtonWidth, dpi);
    const int buttonHeight = win::Scale(win::ButtonHeight, dpi);
    const int gap = win::Scale(win::ButtonBarSpacing, dpi);
    const int memoHeight = client.bottom - bar > 0 ? client.bottom - bar : 0;
    ::MoveWindow(memoOutput_, 0, 0, client.right, memoHeight, TRUE);
    ::MoveWindow(btnClose_, client.right - gap - buttonWidth, memoHeight + (bar - buttonHeight) / 2, buttonWidth,
                 buttonHeight, TRUE);
}

// Each entry is a line of its own, added at the end.
void TfrmProcessing::append(const std::wstring& lines) {
    const LRESULT length = ::SendMessageW(memoOutput_, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(memoOutput_, EM_SETSEL, static_cast<WPARAM>(length), length);
    ::SendMessageW(memoOutput_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(lines.c_str()));
}

void TfrmProcessing::appendLines(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) text += line + L"\r\n";
    if (!text.empty()) append(text);
}

void TfrmProcessing::showQueuedLines() {
    const std::wstring lines = run_.takeLines();
    if (!lines.empty()) append(lines);
}

// While the run goes on the window draws, moves and shows the lines as they
// come, but it cannot be closed, and the log takes no typing that would fall
// between its lines.
void TfrmProcessing::setRunning(bool running) {
    running_ = running;
    ::SendMessageW(memoOutput_, EM_SETREADONLY, running, 0);
    ::EnableMenuItem(::GetSystemMenu(hwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | (running ? MF_GRAYED : MF_ENABLED));
}

void TfrmProcessing::FormActivate() {
    setRunning(true);
    // A run that could not start ends here, as one that ran would.
    auto endUnstartedRun = win::ScopeExit([this] { RunEnded(); });
    ::SetTimer(hwnd(), ShowLinesTimer, ShowLinesInterval, nullptr);
    run_.driveWarnings = DriveWarnings;
    // Run by the window's queue, on its thread, once the run's thread has ended.
    auto ended = [this] { RunEnded(); };
    run_.start({RootPath, SourceSubdirectoryList, TemporaryFilePath}, results_.sender(), ended, RunSystem);
    endUnstartedRun.release();
}

void TfrmProcessing::RunEnded() {
    ::KillTimer(hwnd(), ShowLinesTimer);
    CopyRunThread::Outcome outcome = run_.finish();
    // Close becomes available when the run ends, also when it ends on an error.
    const auto enableCloseAtEnd = win::ScopeExit([this] {
        setRunning(false);
        ::EnableWindow(btnClose_, TRUE);
        if (OnRunEnded) OnRunEnded();
    });

    showQueuedLines();
    if (outcome.launch) {
        core::ProgramLauncher& launcher = RzLauncher ? *RzLauncher : ownLauncher_;
        launchOutcome_ = launcher.launch(outcome.launch->executable, outcome.launch->parameters);
        if (!launchOutcome_->started)
            append(core::FormatErrorLine(core::LaunchFailureMessage(launchOutcome_->failure)) + L"\r\n");
        else if (ToolStarted)
            ToolStarted(*launchOutcome_, outcome);
    }
    if ((!launchOutcome_ || !launchOutcome_->started) && ToolNotStarted) ToolNotStarted(outcome, launchOutcome_);
    if (outcome.failure) std::rethrow_exception(outcome.failure);
}

void TfrmProcessing::ProcessingDialogButtonsClickCancel() {
    if (!::IsWindowEnabled(btnClose_)) return;
    FormClose();
    endModal(IDCANCEL);
}

void TfrmProcessing::onCommand(int id, int /*notification*/, HWND /*control*/) {
    if (id == ProcessingIds::Close) ProcessingDialogButtonsClickCancel();
}

LRESULT TfrmProcessing::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == ShowLinesTimer) showQueuedLines();
        return 0;
    case WM_APP_RESULTS_WAITING:
        results_.runWaiting();
        return 0;
    case WM_CTLCOLORSTATIC:
        // Read-only only to keep typing out while the run goes on: the log
        // keeps its look.
        if (running_ && reinterpret_cast<HWND>(lParam) == memoOutput_)
            return win::ControlColors(wParam, COLOR_WINDOWTEXT, COLOR_WINDOW);
        break;
    case WM_CLOSE:
        if (running_) return 0;
        FormClose();
        endModal(IDCANCEL);
        return 0;
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
