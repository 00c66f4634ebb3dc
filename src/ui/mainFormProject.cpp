#include "ui/mainForm.h"

// The main window's project document: opening, saving and the offer to save,
// the File menu's commands, what the window shows of the project, the recent
// projects and a project handed over by a second start.

#include "core/CommandLinePayload.h"
#include "core/ProjectFile.h"
#include "core/ProjectNames.h"
#include "core/RecentProjects.h"
#include "core/SplitDelimited.h"
#include "ui/ProjectDialogs.h"
#include "ui/ProjectLoading.h"
#include "win/ErrorBox.h"
#include "win/FileDialogs.h"
#include "win/MessageBoxes.h"
#include "win/ScopeExit.h"
#include "win/Settings.h"
#include "win/Shell.h"

namespace ui {

// ---------------------------------------------------------------------------
// The project document

// A project handed over while this one opens (its boxes wait for the user)
// opens once this open is done, never in the middle of it.
void TfrmMain::OpenProject(const std::wstring& tmpProjectPath) {
    const HandOverHold::Scope holdHandOvers(handOverHold_);
    const std::wstring path = win::FullPath(tmpProjectPath);
    if (!win::FileExists(path)) return;
    const std::wstring extension = core::ProjectFileExtension(path);
    if (!core::IsProjectExtension(extension)) {
        win::ShowInformation(core::FormatInvalidExtension(extension));
        return;
    }
    // The whole file is read before anything of the open project changes: a
    // file that cannot be read (held by another program, offline) leaves
    // that project as it was, and no later save can put it into this file.
    RzIniProject_.open(path);
    const core::Project project = core::ReadProject(RzIniProject_);
    session_.ProjectFileName = path;
    showProject(project);
    // The window shows the file whole by now, unmodified: a way out or the
    // end of the session while these boxes wait offers nothing for saving.
    ReportInvalidSourceLines(project.invalidLines);
    checkCopyWhoseEndWasNotSeen();
    addToRecentDocuments();
    rememberOpenedProject();
}

// The project is open whole by now. Remembering it in the settings may be
// refused (a key an administrator or a tool locked): that is shown, and
// changes nothing of the project, the recent list or its menu.
void TfrmMain::rememberOpenedProject() {
    const bool listed = core::AddRecentProject(session_.RecentProjectList, session_.ProjectFileName);
    if (listed) UpdateRecentProjectsMenu();
    try {
        win::settings::WriteProjectPath(session_.ProjectFileName);
        if (listed) win::settings::WriteRecentProjects(core::JoinWithSemicolons(session_.RecentProjectList));
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
}

void TfrmMain::SaveProject() {
    const HandOverHold::Scope holdHandOvers(handOverHold_);
    if (session_.ProjectFileName.empty()) {
        auto chosen = win::ShowSaveDialog(hwnd(), SaveProjectDialogOptions(documentsFolder()));
        if (!chosen) return;
        session_.ProjectFileName = *chosen;
    }
    RzIniProject_.setPath(session_.ProjectFileName);
    if (RzIniProject_.changedOnDisk()) {
        if (!win::ConfirmYesNo(L"Confirmation", core::ChangedOnDiskQuestion(session_.ProjectFileName))) return;
        // Saved into the file as it is now: what the other program wrote
        // besides the root and the list stays.
        RzIniProject_.open(session_.ProjectFileName);
    }
    // Until the file holds the project, it counts as unsaved: a save that
    // fails (full drive, file held by another program) leaves the old file
    // as it was, and the way out must still offer to save what is shown.
    session_.ProjectModified = true;
    core::WriteProject(RzIniProject_, rootText(), listSourceDirectories_.items());
    SetFormCaption();
    session_.ProjectModified = false;
    addToRecentDocuments();
    AddRecentProject();
}

void TfrmMain::PromptSaveProject() {
    if (!session_.ProjectModified) return;
    const HandOverHold::Scope holdHandOvers(handOverHold_);
    if (win::ConfirmYesNo(L"Confirmation", core::SaveQuestion(session_.ProjectFileName))) SaveProject();
}

void TfrmMain::SetFormCaption() {
    ::SetWindowTextW(hwnd(), core::FormCaption(session_.ProjectFileName).c_str());
    showLastCopy();
}

void TfrmMain::SetSourceFolderCaption() {
    ::SetWindowTextW(labelSourceDirectories_, core::SourceFolderCaption(listSourceDirectories_.count()).c_str());
}

void TfrmMain::setButtonState() {
    const bool hasRoot = ::GetWindowTextLengthW(editRootPath_) > 0;
    ::EnableWindow(btnAddSourceDirectory_, hasRoot);
    ::EnableWindow(btnStartCopy_, hasRoot && listSourceDirectories_.count() > 0);
}

// Putting the project in is no edit: the root's change notice is not
// followed then, and the folders are asked about for the new root at once.
void TfrmMain::showProject(const core::Project& project) {
    {
        showingProject_ = true;
        const auto shown = win::ScopeExit([this] { showingProject_ = false; });
        setRootText(project.root);
        folderPresence_.refresh(project.root);
        FillSourceList(listSourceDirectories_, project.sources);
    }
    session_.ProjectModified = false;
    SetFormCaption();
    SetSourceFolderCaption();
    setButtonState();
}

void TfrmMain::menuNewClick() {
    session_.ProjectFileName.clear();
    showProject({});
}

void TfrmMain::menuOpenClick() {
    const HandOverHold::Scope holdHandOvers(handOverHold_);
    PromptSaveProject();
    auto chosen = win::ShowOpenDialog(hwnd(), OpenProjectDialogOptions(documentsFolder()));
    if (!chosen) return;
    // Picked after any project handed over meanwhile: the user's last choice wins.
    handOverHold_.drop();
    OpenProject(*chosen);
}

void TfrmMain::menuSaveClick() { SaveProject(); }

void TfrmMain::menuSaveAsClick() {
    const HandOverHold::Scope holdHandOvers(handOverHold_);
    auto chosen = win::ShowSaveDialog(hwnd(), SaveProjectDialogOptions(documentsFolder()));
    if (!chosen) return;
    session_.ProjectFileName = *chosen;
    SaveProject();
    SetFormCaption();
}

// ---------------------------------------------------------------------------
// Recent projects

void TfrmMain::AddRecentProject() {
    if (!core::AddRecentProject(session_.RecentProjectList, session_.ProjectFileName)) return;
    storeRecentProjects();
}

void TfrmMain::RemoveRecentProject(const std::wstring& path) {
    if (!core::RemoveRecentProject(session_.RecentProjectList, path)) return;
    storeRecentProjects();
}

void TfrmMain::storeRecentProjects() {
    // The menu follows the list in memory. A refused write (a settings key
    // the user cannot write) is shown and ends nothing: the open or save that
    // changed the list stands, and so does a way out it is part of.
    UpdateRecentProjectsMenu();
    try {
        win::settings::WriteRecentProjects(core::JoinWithSemicolons(session_.RecentProjectList));
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
}

// The shell's Recent items (the jump list, Start's recent files) list the
// project as every program's documents are listed. A project opened while the
// program starts waits until the window is up: the shell's library would
// otherwise be loaded at start-up.
void TfrmMain::addToRecentDocuments() {
    if (shown_) win::AddToRecentDocuments(session_.ProjectFileName);
    else recentDocumentAtIdle_ = session_.ProjectFileName;
}

void TfrmMain::UpdateRecentProjectsMenu() { menuRecent_.show(session_.RecentProjectList, hwnd()); }

void TfrmMain::RecentProjectClick(std::size_t index) {
    if (index >= session_.RecentProjectList.size()) return;
    // A copy: opening or removing changes the list.
    const std::wstring entry = session_.RecentProjectList[index];
    if (entry == session_.ProjectFileName) return;
    PromptSaveProject();
    if (win::FileExists(entry)) {
        OpenProject(entry);
    } else {
        win::ShowInformation(L"Selected Project does not exist (" + entry + L")");
        RemoveRecentProject(entry);
    }
}

// ---------------------------------------------------------------------------
// Second instance handoff

// The payload may come from any process on the desktop: it is checked and read
// within its byte count before anything else happens.
LRESULT TfrmMain::ReceiveCommandLine(HWND, const COPYDATASTRUCT* data) {
    std::optional<std::vector<std::wstring>> strings;
    if (data && data->dwData == core::CopyDataSignature)
        strings = core::ReadCommandLineBlock(data->lpData, data->cbData);
    if (!strings) throw core::Error(L"Invalid data structure passed in WM_COPYDATA");
    // On its way out the program opens nothing more: the sender, told so,
    // starts in its place once it has gone.
    if (leaving_) return core::CommandLineReceiverEnding;

    // Accepted from here on, whatever follows, so a failure while opening is
    // reported here rather than turning the answer into a refusal.
    try {
        if (strings->empty() || !win::FileExists(strings->front())) return core::CommandLineAccepted;
        if (handOverHold_.holding() && !session_.CopyDialogOpen) {
            handOverHold_.keep(strings->front());
        } else {
            openHandedOver(strings->front());
            copyToOfferedDrive(*strings);
        }
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
    return core::CommandLineAccepted;
}

void TfrmMain::openHandedOver(const std::wstring& path) {
    if (session_.CopyDialogOpen)
        // "from through" is the established text, worded so on purpose: do not correct it.
        win::ShowInformation(
            L"Launched project from through a second instance. Aborted, unable to open Project while copy "
            L"dialog is open.");
    else
        OpenProject(path);
}

// The command that held the hand-over is over. A way out may have been that
// command: the program is ending, and opens nothing more.
void TfrmMain::openHeldHandOver() {
    const std::optional<std::wstring> path = handOverHold_.take();
    if (path && !ending_) openHandedOver(*path);
}

void TfrmMain::RestoreInstance() {
    // A hand-over during a box at start-up comes before the window is placed
    // and laid out: the start shows it when it is.
    if (shown_) {
        if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
        if (!::IsWindowVisible(hwnd())) ::ShowWindow(hwnd(), SW_SHOW);
    }
    HWND last = ::GetLastActivePopup(hwnd());
    if (last && ::IsWindowVisible(last) && ::IsWindowEnabled(last)) ::SetForegroundWindow(last);
    // While a modal window is open the main window is disabled; making it the
    // foreground window then would take the keyboard from that window.
    if (::IsWindowEnabled(hwnd())) ::SetForegroundWindow(hwnd());
}

}  // namespace ui
