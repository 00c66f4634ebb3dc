#include "ui/mainForm.h"

// The main window's ways out, and what they and the end of a Windows session
// leave behind. A way out asked for while a copy run is under way waits for
// the run's end.

#include "core/DetachedWork.h"
#include "ui/WindowPlacementStore.h"
#include "win/FileSystem.h"
#include "win/ListFiles.h"
#include "win/Shell.h"

namespace ui {

// A list file given to a copy tool is the tool's to read for as long as it
// runs, which may be long after the program has ended: it is deleted once
// the tool's end is seen, or by a later start once no process of the tool
// runs. Only the session's list file that no tool was given goes with the
// program.
void TfrmMain::DeleteTemporaryFile() {
    if (!listFileWithTool_) win::ForgetListFile(session_.TemporaryFileName);
}

// The session's list file, noted for a later start to find should this one
// end without a way out.
void TfrmMain::prepareListFile() {
    session_.TemporaryFileName = win::CreateTemporaryFile(L"knt");
    win::NoteListFile(session_.TemporaryFileName);
    listFileWithTool_ = false;
}

// On a thread of its own: looking at the running processes takes a while.
void TfrmMain::removeListFilesLeftBehind() {
    (void)core::StartDetached([noted = win::NotedListFiles()] { win::RemoveListFilesLeftBehind(noted); },
                              core::IfNoThread::GoWithout);
}

// A run while the session's list file is still the tool's of an earlier run
// writes a list file of its own.
void TfrmMain::listFileForNextRun() {
    if (listFileWithTool_) prepareListFile();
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
