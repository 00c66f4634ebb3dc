#pragma once
// The main window: holds the project (its root text and source list are this
// window's controls) and owns every dialog of the program.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/IniProjectStore.h"
#include "ui/SourceFolderPresence.h"
#include "win/AnsiCodePage.h"
#include "win/FileDialogs.h"
#include "win/FileSystem.h"
#include "win/Launcher.h"
#include "win/Layout.h"
#include "win/UniqueHandle.h"
#include "win/Window.h"

namespace ui {

// Window class of the main window; a second start finds the running instance by it.
inline constexpr const wchar_t* InstanceWindowClassName = L"Quorvane.Kestomar.MainWindow";

// Asks the running instance to come to the front (both parameters 0).
inline constexpr UINT WM_RESTORE_INSTANCE = WM_USER + 1;

// Control and command identifiers; tests drive the window through them.
namespace MainIds {
inline constexpr int StartCopy = IDOK;  // default button (Enter)
inline constexpr int Close = IDCANCEL;  // cancel button (Esc)
inline constexpr int RootLabel = 1001;
inline constexpr int RootPath = 1002;
inline constexpr int RootBrowse = 1003;
inline constexpr int SourceLabel = 1004;
inline constexpr int SourceList = 1005;
inline constexpr int AddSource = 1006;
inline constexpr int RemoveSource = 1007;
inline constexpr int ClearSources = 1008;
inline constexpr int StatusBar = 1010;
// Fires once typing in the root box has paused: the source folders are looked up again.
inline constexpr UINT_PTR RootSettledTimer = 1;
inline constexpr UINT RootSettledDelay = 300;  // milliseconds

inline constexpr int MenuNew = 101;
inline constexpr int MenuOpen = 102;
inline constexpr int MenuSave = 103;
inline constexpr int MenuSaveAs = 104;
inline constexpr int MenuSettings = 105;
inline constexpr int MenuExit = 106;
inline constexpr int MenuAbout = 107;
inline constexpr int MenuDocumentation = 108;
inline constexpr int MenuRecentFirst = 200;  // one command per recent project
inline constexpr int MenuRecentLast = 299;
}  // namespace MainIds

class TfrmMain : public win::Window {
public:
    // Creates the window (hidden) and runs its creation handler.
    explicit TfrmMain(std::vector<std::wstring> arguments);
    ~TfrmMain() override;

    // Restores the stored placement, then shows the window.
    void show(int showCommand);
    HACCEL accelerators() const noexcept { return accelerators_; }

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

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Creation and lifecycle.
    void createControls();
    void createMenu();
    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormResize();
    void layout();
    void applyDpi(int dpi);
    bool restorePlacement();  // true when the window is to open maximised
    void storePlacement();
    void DeleteTemporaryFile();
    void endEventLoop();
    void leaveByCommand();
    void placeStatusPanes();
    void showStatusTexts();

    // Commands and controls.
    void onCommand(int id, int notification, HWND control);
    void onNotify(const NMHDR& header);
    void RzDialogButtonsMainClickOk();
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
    void addDroppedFolders(HDROP drop, const std::wstring& root);
    std::optional<std::wstring> selectFolder(const wchar_t* title, const std::wstring& startFolder);

    // The executable setting.
    void CheckOpenSettings();
    void OpenSettingsDialog();

    // Second instance handoff.
    LRESULT ReceiveCommandLine(HWND sender, const COPYDATASTRUCT* data);
    void RestoreInstance();

    // Control access.
    std::wstring rootText() const;
    void setRootText(const std::wstring& text);
    std::vector<std::wstring> sourceItems() const;
    void addSourceItem(const std::wstring& name);
    void clearSourceItems();
    std::size_t sourceCount() const;
    win::FileDialogOptions projectDialogOptions(const wchar_t* title) const;

    std::vector<std::wstring> arguments_;
    int dpi_ = 96;
    win::UniqueFont font_;
    win::UniqueIcon smallIcon_, bigIcon_;  // drawn for the window's scale
    win::AnchorLayout layout_;
    HMENU menuBar_ = nullptr;
    HMENU menuFile_ = nullptr;
    HMENU menuRecent_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool activatedOnce_ = false;
    bool ending_ = false;

    HWND editRootPath_ = nullptr;
    HWND btnRootBrowse_ = nullptr;
    HWND labelRootDirectory_ = nullptr;
    HWND labelSourceDirectories_ = nullptr;
    HWND listSourceDirectories_ = nullptr;
    HWND btnAddSourceDirectory_ = nullptr;
    HWND btnRemoveSourceDirectory_ = nullptr;
    HWND btnClearSourceDirectories_ = nullptr;
    HWND btnStartCopy_ = nullptr;
    HWND btnClose_ = nullptr;
    HWND statusBar_ = nullptr;
    std::wstring versionText_;  // FileVersion of this executable; empty when unavailable

    std::wstring lastSelectedFolder_;  // where the shared folder dialog was last left
    bool dropping_ = false;            // a drop is being taken in: hourglass over the window
    SourceFolderPresence folderPresence_;  // missing source folders are drawn dimmed

    std::wstring documentsFolder_;  // initial folder of the project dialogs
    win::AtomicFileAccess projectFiles_;
    win::AnsiCodePage codePage_;
    core::IniProjectStore RzIniProject_{projectFiles_, codePage_};
    win::ShellLauncher RzLauncher_;  // starts the copy tool for every run
};

}  // namespace ui
