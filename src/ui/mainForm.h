#pragma once
// The main window: holds the project (its root text and source list are this
// window's controls) and owns every dialog of the program. Its concerns that
// stand alone live in units beside it: the menu (MainMenu), the recent
// projects' submenu (RecentProjectsMenu), the placement between runs
// (WindowPlacementStore), the status bar (StatusBarPanes), the source list
// (SourceListBox), drops from Explorer (DroppedFolders), the project
// dialogs (ProjectDialogs), the showing of a project read (ProjectLoading)
// and the copy tool's start-up check (ExecutableSettingCheck). The frame,
// font, layout, DPI and command dispatch it shares with the dialogs are
// win::FramedWindow's. The handlers are defined in mainForm*.cpp by concern.
// The open project's state is its ProjectSession.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IniProjectStore.h"
#include "core/ProjectFile.h"
#include "ui/ControlIds.h"
#include "ui/CopyIntervalMenu.h"
#include "ui/CopyFollower.h"
#include "ui/CopyOfferWatch.h"
#include "ui/CopyRunThread.h"
#include "ui/DroppedFolders.h"
#include "ui/HandOverHold.h"
#include "ui/LastCopyLine.h"
#include "ui/MainMenu.h"
#include "ui/ProjectSession.h"
#include "ui/RecentProjectsMenu.h"
#include "ui/RunWayOut.h"
#include "ui/SourceFolderPresence.h"
#include "ui/SourceListBox.h"
#include "ui/StatusBarPanes.h"
#include "ui/WindowMessages.h"
#include "win/AnsiCodePage.h"
#include "win/FileSystem.h"
#include "win/FramedWindow.h"
#include "win/Launcher.h"
#include "win/ResultQueue.h"
#include "win/ShutdownBlockReason.h"
#include "win/ScopeExit.h"
#include "win/UniqueHandle.h"

namespace ui {

// Window class of the main window; a second start finds the running instance by it.
inline constexpr const wchar_t* InstanceWindowClassName = L"Quorvane.Kestomar.MainWindow";

class TfrmProcessing;

class TfrmMain : public win::FramedWindow {
public:
    // Creates the window (hidden) with its controls; a second start can find
    // it from then on. Whether a source folder exists is asked of
    // `folderExists` on worker threads.
    explicit TfrmMain(std::vector<std::wstring> arguments,
                      SourceFolderPresence::FolderExists folderExists = win::DirectoryExists);
    ~TfrmMain() override;

    // Runs the creation handler, which may wait for the user in a box. An
    // error it raises is shown, and the window still opens.
    void start();
    // Restores the stored placement, then shows the window.
    void show(int showCommand);
    HACCEL accelerators() const noexcept { return accelerators_.get(); }

    // Project document.
    void OpenProject(const std::wstring& tmpProjectPath);
    void SaveProject();
    void PromptSaveProject();
    void SetFormCaption();
    void SetSourceFolderCaption();
    void setButtonState();

    // Recent projects.
    void AddRecentProject();
    void RemoveRecentProject(const std::wstring& path);
    void UpdateRecentProjectsMenu();

    // The open project's state; tests read and set it here.
    ProjectSession& session() noexcept { return session_; }
    // Shows `project` as its file holds it: the root and the list replaced,
    // the project unmodified. Opening and File > New show a project so, and
    // tests start from one.
    void showProject(const core::Project& project);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Creation and lifecycle.
    win::Frame frame() const override;
    void frameCreated() override;
    void createControls() override;
    void takeMenu(MainMenu menu);  // the shortcuts and the Recent submenu of the bar the window was made with
    void FormCreate() override;
    void FormActivate() override;
    void FormClose();
    void FormResize();
    void onDpiChanged(int dpi) override;
    void layoutControls() override;
    bool wantsLayout(WPARAM sizeType, int width, int height) const override;
    bool followsDpiChange() const override;
    int defaultButtonId() const override { return MainIds::StartCopy; }
    void relayout();
    void fitToPlacedScale();
    void DeleteTemporaryFile();
    void prepareListFile();
    void removeListFilesLeftBehind();
    void listFileForNextRun();
    void endEventLoop();
    // A way out has begun: hand-overs from then on come too late, and their
    // senders are told so. One that a failed save stops leaves the program
    // taking them again.
    [[nodiscard]] auto beginLeaving() {
        leaving_ = true;
        return win::ScopeExit([this] { leaving_ = ending_; });
    }
    void leaveByFrame();
    void leaveByCommand();
    void leaveNothingBehind();
    void carryOutWayOut(WayOut wayOut);
    bool sessionEndWaitsForRun();
    void placeStatusPanes();

    // Commands and controls.
    void onCommand(int id, int notification, HWND control) override;
    void onNotify(const NMHDR& header);
    // `offeredDrive`: the drive an accepted offer copies to, selected in the
    // copy options; 0 for the usual choice.
    void RzDialogButtonsMainClickOk(wchar_t offeredDrive = 0);
    void RzDialogButtonsMainClickCancel();
    void btnCloseClick();
    void menuNewClick();
    void menuOpenClick();
    void menuSaveClick();
    void menuSaveAsClick();
    void menuSettingsClick();
    void menuAboutClick();
    void menuDocumentationClick();
    void RzStatusPaneCopyrightClick();
    void RecentProjectClick(std::size_t index);
    void storeRecentProjects();
    void rememberOpenedProject();
    void addToRecentDocuments();

    // Editing the root and the list.
    void editRootPathChange();
    void editRootPathButtonClick();
    void btnAddSourceDirectoryClick();
    void btnRemoveSourceDirectoryClick();
    void btnClearSourceDirectoriesClick();
    void ActionSourceItemSelectionChangeExecute();
    void filesDropped(HDROP drop);
    void refreshFolderPresence();
    LRESULT sourceListKey(int key);
    std::optional<std::wstring> selectFolder(const wchar_t* title, const std::wstring& startFolder);
    // What the window shows of the project after the user edited the list (now unsaved).
    void showEdited();

    // The last copy: followed to its end, checked, remembered and shown.
    void followCopyTool(const core::LaunchOutcome& launch, const CopyRunThread::Outcome& outcome);
    void followTool(const core::LaunchOutcome& launch, const CopyRunThread::Outcome& outcome, bool& followed);
    std::function<void(FollowedCopy)> followedCopies();
    void copyFollowed(const FollowedCopy& followed);
    void checkCopyWhoseEndWasNotSeen();
    void menuCheckLastCopyClick();
    void menuCopyIntervalClick(const core::CopyInterval& interval);
    void menuCopyIntervalPopup();
    // Every run of the project: kept, and shown in File > Copy History.
    void runEndedWithoutTool(const CopyRunThread::Outcome& outcome, const std::optional<core::LaunchOutcome>& launch,
                             std::int64_t startedAt);
    void menuCopyHistoryClick();
    void showLastCopy();
    // After an edit of the root or the list: the line compares them with the
    // last copy again, without reading its record again.
    void showFoldersAgainstLastCopy();
    std::vector<std::wstring> listedFolders();

    // Copies offered when a backup drive arrives, and the watcher's setting.
    void deviceChanged(WPARAM event, LPARAM data);
    void offerAnswered();
    void acceptOffer(const AcceptedOffer& offer);
    void copyToOfferedDrive(const std::vector<std::wstring>& arguments);
    void copyToDrive(wchar_t letter);
    void menuWatchDrivesClick();
    void menuOpening();

    // The executable setting.
    void CheckOpenSettings();
    void OpenSettingsDialog();

    // Second instance handoff.
    LRESULT ReceiveCommandLine(HWND sender, const COPYDATASTRUCT* data);
    void openHandedOver(const std::wstring& path);
    void openHeldHandOver();
    void RestoreInstance();

    // Control access.
    std::wstring rootText() const;
    const std::wstring& documentsFolder();
    void setRootText(const std::wstring& text);

    std::vector<std::wstring> arguments_;
    win::UniqueIcon smallIcon_, bigIcon_;  // drawn for the window's scale, when not the class's
    // The client size the controls were last laid out for. None until show has
    // applied the stored placement: laying out before it would be done again.
    std::optional<SIZE> laidOutSize_;
    RecentProjectsMenu menuRecent_{MainIds::MenuRecentFirst, MainIds::MenuRecentLast};
    win::UniqueAccelerators accelerators_;
    CopyIntervalMenu menuCopyInterval_;
    bool ending_ = false;   // the event loop is to end
    bool leaving_ = false;  // a way out is under way or done
    bool shown_ = false;    // show has run: the start is over
    bool placing_ = false;  // show is applying the stored rectangle

    // A project is being put into the controls: its root is no edit of the user's.
    bool showingProject_ = false;
    // The project opened while starting, for the shell's Recent items once the window is up.
    std::optional<std::wstring> recentDocumentAtIdle_;
    // Hand-overs wait while the save question or a project file dialog is open, or a project opens.
    HandOverHold handOverHold_;

    HWND editRootPath_ = nullptr;
    HWND btnRootBrowse_ = nullptr;
    HWND labelRootDirectory_ = nullptr;
    HWND labelSourceDirectories_ = nullptr;
    SourceListBox listSourceDirectories_;
    HWND btnAddSourceDirectory_ = nullptr;
    HWND btnRemoveSourceDirectory_ = nullptr;
    HWND btnClearSourceDirectories_ = nullptr;
    HWND btnStartCopy_ = nullptr;
    HWND btnClose_ = nullptr;
    StatusBarPanes StatusBar_;
    LastCopyLine lastCopy_;
    TfrmProcessing* activeRun_ = nullptr;  // the run window while it is open
    // Counts the run windows shown: a followed copy's lines go to the log of
    // its own run only, never to a later run's window.
    std::uint64_t runsShown_ = 0;

    std::wstring lastSelectedFolder_;  // where the shared folder dialog was last left
    DroppedFolders droppedFolders_;
    SourceFolderPresence folderPresence_;  // missing source folders are drawn dimmed, looked up on workers

    ProjectSession session_;
    // The session's list file was given to a copy tool whose end has not been
    // seen: the next run writes a list file of its own, and no way out deletes it.
    bool listFileWithTool_ = false;
    std::optional<std::wstring> documentsFolder_;  // initial folder of the project dialogs, once asked
    win::AtomicFileAccess projectFiles_;
    win::AnsiCodePage codePage_;
    core::IniProjectStore RzIniProject_{projectFiles_, codePage_};
    win::ShellLauncher RzLauncher_;  // starts the copy tool for every run
    RunWayOut runWayOut_;            // a way out asked for during a run waits for its end
    // Shown on the session-end screen while a session end waits for the run.
    std::optional<win::ShutdownBlockReason> runBlocksSessionEnd_;
    CopyOfferWatch copyOffers_{results_};  // before the queue, whose tasks reach it
    // Last: the workers' results that wait are dropped before the rest goes.
    win::ResultQueue results_;
};

}  // namespace ui
