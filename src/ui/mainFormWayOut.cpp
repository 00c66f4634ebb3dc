#include "ui/mainForm.h"

// The main window's ways out, and what they and the end of a Windows session
// leave behind. A way out asked for while a copy run is under way waits for
// the run's end.

#include "ui/WindowPlacementStore.h"
#include "win/FileSystem.h"

namespace ui {

void TfrmMain::DeleteTemporaryFile() {
    if (!session_.TemporaryFileName.empty() && win::FileExists(session_.TemporaryFileName))
        win::RemoveFile(session_.TemporaryFileName);
}

void TfrmMain::endEventLoop() {
    ending_ = true;
    ::PostQuitMessage(0);
}

// The three ways out. None can be cancelled; the first two clean up themselves
// and never run FormClose.
void TfrmMain::RzDialogButtonsMainClickCancel() { leaveByCommand(); }

void TfrmMain::btnCloseClick() { leaveByCommand(); }

void TfrmMain::leaveByFrame() {
    const auto leaving = beginLeaving();
    StoreWindowPlacement(hwnd());
    FormClose();
    endEventLoop();
}

void TfrmMain::leaveByCommand() {
    if (runWayOut_.deferred(WayOut::Command)) return;
    const auto leaving = beginLeaving();
    PromptSaveProject();
    leaveNothingBehind();
    endEventLoop();
}

// What the ways out and the end of a session leave: no list file, and the
// placement for the next start.
void TfrmMain::leaveNothingBehind() {
    DeleteTemporaryFile();
    StoreWindowPlacement(hwnd());
}

void TfrmMain::FormClose() {
    PromptSaveProject();
    DeleteTemporaryFile();
}

// A run under way is let end and start the copy tool before the session
// ends: the session waits, with the reason on its screen, and the program
// leaves once the tool has started.
bool TfrmMain::sessionEndWaitsForRun() {
    if (!runWayOut_.deferred(WayOut::SessionEnd)) return false;
    if (!runBlocksSessionEnd_) runBlocksSessionEnd_.emplace(hwnd(), L"Starting the copy tool");
    return true;
}

// The ways out as they would have gone had no run been under way.
void TfrmMain::carryOutWayOut(WayOut wayOut) {
    runBlocksSessionEnd_.reset();
    if (ending_) return;
    if (wayOut == WayOut::Close)
        leaveByFrame();
    else
        leaveByCommand();
}

}  // namespace ui
