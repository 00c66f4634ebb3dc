#include "ui/mainForm.h"

// The main window's commands that open another window or a web page: the
// copy job, the copy tool's setting, the about box and the links.

#include "BuildInfo.h"
#include "ui/CopyFollower.h"
#include "ui/ExecutableSettingCheck.h"
#include "ui/OtherDriveWarning.h"
#include "ui/aboutForm.h"
#include "ui/processingForm.h"
#include "ui/settingsForm.h"
#include "ui/startForm.h"
#include "win/ScopeExit.h"
#include "win/Shell.h"

namespace ui {

// ---------------------------------------------------------------------------
// The copy job

void TfrmMain::RzDialogButtonsMainClickOk(wchar_t offeredDrive) {
    PromptSaveProject();
    session_.CopyDialogOpen = true;
    // Cleared once both windows are gone, also when one of them fails.
    auto clearAtEnd = win::ScopeExit([this] { session_.CopyDialogOpen = false; });
    TfrmStart options;
    options.ProjectPath = session_.ProjectFileName;
    options.OfferedDrive = offeredDrive;
    if (options.showModal(hwnd()) != IDOK) return;
    listFileForNextRun();
    TfrmProcessing run;
    run.RootPath = rootText();
    run.SourceSubdirectoryList = listSourceDirectories_.items();
    run.TemporaryFilePath = session_.TemporaryFileName;
    run.RzLauncher = &RzLauncher_;
    run.DriveWarnings = [project = session_.ProjectFileName](const std::wstring& driveRoot,
                                                             const std::optional<core::DriveIdentity>& target) {
        return OtherDriveWarnings(project, driveRoot, target);
    };
    run.ToolNotStarted = [this, startedAt = core::SecondsNow()](const CopyRunThread::Outcome& outcome,
                                                                const std::optional<core::LaunchOutcome>& launch) {
        runEndedWithoutTool(outcome, launch, startedAt);
    };
    run.ToolStarted = [this](const core::LaunchOutcome& launch, const CopyRunThread::Outcome& outcome) {
        followCopyTool(launch, outcome);
    };
    activeRun_ = &run;
    ++runsShown_;
    const auto forgetRun = win::ScopeExit([this] { activeRun_ = nullptr; });
    // A way out that waited for the run is carried out from the main loop,
    // once the run window has started the tool; also when the window failed.
    const auto wayOutAtRunEnd = [this] {
        if (const auto wayOut = runWayOut_.runEnded())
            ::PostMessageW(hwnd(), WM_APP_RUN_WAY_OUT, static_cast<WPARAM>(*wayOut), 0);
    };
    run.OnRunEnded = wayOutAtRunEnd;
    runWayOut_.runStarted();
    auto endedAnyway = win::ScopeExit(wayOutAtRunEnd);
    run.showModal(hwnd());
}

// ---------------------------------------------------------------------------
// The executable setting

void TfrmMain::CheckOpenSettings() {
    if (ExecutableSettingNeedsDialog()) OpenSettingsDialog();
}

void TfrmMain::OpenSettingsDialog() {
    TfrmSettings dialog;
    dialog.showModal(hwnd());
}
void TfrmMain::menuSettingsClick() { OpenSettingsDialog(); }

// ---------------------------------------------------------------------------
// About box and links

void TfrmMain::menuAboutClick() {
    TfrmAbout about;
    about.FileVersionString =
        L"Version " + win::ReadFileVersion(win::ExecutablePath()).value_or(L"Value Not Available");
    about.showModal(hwnd());
}

void TfrmMain::menuDocumentationClick() { win::OpenWebAddress(KESTOMAR_DOCUMENTATION_URL); }

void TfrmMain::RzStatusPaneCopyrightClick() { win::OpenWebAddress(KESTOMAR_MAKER_HOME_URL); }

}  // namespace ui
