#pragma once
// The copy run window: performs one run when it is first shown, logs every
// step, and lets the user close it once the run has ended. The run works on a
// thread of its own; the window shows its lines as they come.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyRun.h"
#include "ui/ControlIds.h"
#include "ui/CopyRunThread.h"
#include "win/Dialog.h"
#include "win/Launcher.h"
#include "win/ResultQueue.h"
#include "win/UniqueHandle.h"

namespace ui {

inline constexpr const wchar_t* ProcessingWindowClassName = L"Quorvane.Kestomar.Processing";

class TfrmProcessing final : public win::Dialog {
public:
    TfrmProcessing();

    // Set by the creator before the window is shown.
    std::wstring RootPath;
    std::vector<std::wstring> SourceSubdirectoryList;
    std::wstring TemporaryFilePath;
    core::ProgramLauncher* RzLauncher = nullptr;  // not owned
    // Where the run looks at folders and writes the list file; the machine's
    // own when null. Not owned; tests hand in one they can hold up.
    core::CopyRunSystem* RunSystem = nullptr;

    // How the copy tool's start went, once the run has ended and asked for
    // it; nothing while the run goes on or when it ended without a start.
    const std::optional<core::LaunchOutcome>& launchOutcome() const noexcept { return launchOutcome_; }
    // Called once the copy tool has started, with what the run asked of it;
    // set by the creator, who follows the tool from then on.
    std::function<void(const core::LaunchOutcome&, const CopyRunThread::Outcome&)> ToolStarted;
    // Called once the run has ended without starting the copy tool (its
    // checks failed, the start failed, or an error ended it), with what it
    // found and how the start went, if one was made; set by the creator.
    std::function<void(const CopyRunThread::Outcome&, const std::optional<core::LaunchOutcome>&)> ToolNotStarted;
    // Warnings about the target drive, asked on the run's thread; set by the creator.
    core::DriveWarnings DriveWarnings;
    // Adds lines at the end of the log.
    void appendLines(const std::vector<std::wstring>& lines);
    // Called once the run has ended and the copy tool was started (or the
    // run ended without it), also when it ended on an error.
    std::function<void()> OnRunEnded;

protected:
    win::Frame frame() const override;
    void createControls() override;
    void layoutControls() override;
    void FormActivate() override;
    void onCommand(int id, int notification, HWND control) override;
    int defaultButtonId() const override { return 0; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FormClose();
    void ProcessingDialogButtonsClickCancel();
    void append(const std::wstring& lines);
    void showQueuedLines();
    void setRunning(bool running);
    void RunEnded();

    HWND memoOutput_ = nullptr;
    HWND btnClose_ = nullptr;
    bool running_ = false;
    // Holds the started tool's process for as long as the window lives.
    win::ShellLauncher ownLauncher_;
    std::optional<core::LaunchOutcome> launchOutcome_;
    // The run's end comes back through here; what waits when the window goes is dropped.
    win::ResultQueue results_;
    CopyRunThread run_;  // last: its thread is joined before the rest goes
};

}  // namespace ui
