#include "ui/mainForm.h"

#include <commctrl.h>
#include <shellapi.h>

#include <utility>

#include "core/SessionEndReason.h"
#include "core/SplitDelimited.h"
#include "core/WindowScale.h"
#include "resource.h"
#include "ui/WindowPlacementStore.h"
#include "win/Controls.h"
#include "win/ErrorBox.h"
#include "win/FileSystem.h"
#include "win/MessageBoxes.h"
#include "win/ScopeExit.h"
#include "win/Settings.h"
#include "win/Shell.h"
#include "win/ShutdownBlockReason.h"

namespace ui {
namespace {

using win::AnchorAll;
using win::AnchorBottom;
using win::AnchorLeft;
using win::AnchorRight;
using win::AnchorTop;
using win::ButtonBarHeight;

// Design size of the client area (96 DPI) and the smallest outer size.
constexpr int DesignClientWidth = 624;
constexpr int DesignClientHeight = 441;
constexpr int MinimumWidth = 640;
constexpr int MinimumHeight = 480;
}  // namespace

// ---------------------------------------------------------------------------
// Creation and lifecycle

TfrmMain::TfrmMain(std::vector<std::wstring> arguments, SourceFolderPresence::FolderExists folderExists,
                   const std::function<void()>& findable)
    : arguments_(std::move(arguments)),
      layout_(DesignClientWidth, DesignClientHeight),
      folderPresence_(std::move(folderExists)) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // WS_EX_ACCEPTFILES registers the window for files dropped from the shell:
    // what DragAcceptFiles does, without loading the shell's library at every
    // start. The first drop loads it.
    const DWORD exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
    const int systemDpi = win::DpiOf(nullptr);
    // The class carries the icon's images for the system scale, which is the
    // window's own unless it opens on a monitor of another scale.
    registerClass(InstanceWindowClassName, win::SharedAppIcon(IDI_APP, ::GetSystemMetrics(SM_CXICON)),
                  win::SharedAppIcon(IDI_APP, ::GetSystemMetrics(SM_CXSMICON)));
    const auto sizeFor = [&](int dpi) {
        return win::WindowSizeForClient(DesignClientWidth, DesignClientHeight, style, exStyle, true, dpi);
    };
    const SIZE size = sizeFor(systemDpi);
    // The menu bar comes with the window: set afterwards, it would change the
    // frame and lay the window out once more before it is ever shown.
    MainMenu menu = CreateMainMenu();
    createWindow(InstanceWindowClassName, L"Kestomar", style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                 size.cy, nullptr, menu.bar.get());
    menu.bar.release();  // the window destroys it with itself
    win::SetMainWindow(hwnd());
    handOverHold_.attach(hwnd());
    if (findable) findable();
    folderPresence_.attach(hwnd());
    dpi_ = win::CheckDpiAfterCreation(hwnd(), systemDpi, sizeFor);
    takeMenu(std::move(menu));
    createControls();
    applyDpi(dpi_);
    try {
        FormCreate();
    } catch (const std::exception& error) {
        // The remaining creation steps are skipped; the window still opens.
        win::ShowApplicationError(error);
    }
}

TfrmMain::~TfrmMain() {
    // The ways out delete the list file themselves; a start that fails after
    // creation, or a loop ended by an escaping error, must not leave it behind.
    DeleteTemporaryFile();
    win::SetMainWindow(nullptr);
}

void TfrmMain::takeMenu(MainMenu menu) {
    menuRecent_.attach(menu.file, menu.recentPosition, menu.recent);
    accelerators_ = std::move(menu.accelerators);
}

void TfrmMain::createControls() {
    using win::CreateControl;
    HWND self = hwnd();
    // WS_GROUP starts each set the arrow keys move within: the root box and
    // its button, the list, the list's buttons, the bottom bar.
    // Top panel: the root directory.
    labelRootDirectory_ = CreateControl(self, WC_STATICW, L"Root Directory", SS_LEFT, MainIds::RootLabel);
    editRootPath_ = CreateControl(self, WC_EDITW, L"", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, MainIds::RootPath,
                                  WS_EX_CLIENTEDGE);
    btnRootBrowse_ = CreateControl(self, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON, MainIds::RootBrowse);
    // Source panel: the list and its buttons.
    labelSourceDirectories_ =
        CreateControl(self, WC_STATICW, L"Source Directories", SS_LEFT | WS_GROUP, MainIds::SourceLabel);
    listSourceDirectories_.attach(
        CreateControl(self, WC_LISTBOXW, L"",
                      WS_TABSTOP | WS_GROUP | WS_HSCROLL | LBS_SORT | LBS_MULTICOLUMN | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                          LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT,
                      MainIds::SourceList, WS_EX_CLIENTEDGE));
    btnAddSourceDirectory_ = CreateControl(self, WC_BUTTONW, L"Add", WS_TABSTOP | WS_GROUP, MainIds::AddSource);
    btnRemoveSourceDirectory_ = CreateControl(self, WC_BUTTONW, L"Remove", WS_TABSTOP | WS_DISABLED,
                                              MainIds::RemoveSource);
    btnClearSourceDirectories_ = CreateControl(self, WC_BUTTONW, L"Clear", WS_TABSTOP, MainIds::ClearSources);
    // Bottom button bar.
    btnStartCopy_ = CreateControl(self, WC_BUTTONW, L"Start Copy", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON | WS_DISABLED,
                                  MainIds::StartCopy);
    btnClose_ = CreateControl(self, WC_BUTTONW, L"Close", WS_TABSTOP, MainIds::Close);
    lastCopy_.attach(CreateControl(self, WC_STATICW, L"", WS_GROUP | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, MainIds::LastCopy));
    StatusBar_.attach(CreateControl(self, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | WS_GROUP, MainIds::StatusBar));

    constexpr int barTop = DesignClientHeight - StatusBarDesignHeight - ButtonBarHeight;
    constexpr int buttonTop = barTop + (ButtonBarHeight - 25) / 2;
    constexpr int closeLeft = DesignClientWidth - 8 - 75;
    layout_.add(labelRootDirectory_, {10, 14, 82, 17}, AnchorLeft | AnchorTop, true);
    layout_.add(editRootPath_, {95, 10, 495, 23}, AnchorLeft | AnchorTop | AnchorRight);
    layout_.add(btnRootBrowse_, {591, 10, 23, 23}, AnchorTop | AnchorRight);
    layout_.add(labelSourceDirectories_, {10, 36 + 10, 300, 17}, AnchorLeft | AnchorTop, true);
    layout_.add(listSourceDirectories_.handle(), {10, 36 + 31, 514, 310}, AnchorAll);
    layout_.add(btnAddSourceDirectory_, {533, 36 + 31, 75, 25}, AnchorTop | AnchorRight);
    layout_.add(btnRemoveSourceDirectory_, {533, 36 + 70, 75, 25}, AnchorTop | AnchorRight);
    layout_.add(btnClearSourceDirectories_, {533, 36 + 110, 75, 25}, AnchorTop | AnchorRight);
    layout_.add(btnStartCopy_, {closeLeft - 8 - 100, buttonTop, 100, 25}, AnchorRight | AnchorBottom);
    layout_.add(btnClose_, {closeLeft, buttonTop, 75, 25}, AnchorRight | AnchorBottom);
    layout_.add(lastCopy_.handle(), {10, buttonTop + 5, closeLeft - 8 - 100 - 18, 17}, AnchorLeft | AnchorRight | AnchorBottom);
}

void TfrmMain::applyDpi(int dpi) {
    dpi_ = dpi;
    font_ = win::CreateUiFont(dpi);
    win::SetFontOnChildren(hwnd(), font_.get());
    listSourceDirectories_.setItemHeight(dpi);
    StatusBar_.setMinimumHeight(dpi);
    // The title and task bars take the icon's own image for this scale, not a
    // scaled one. The class's images already are the ones for the system scale.
    if (dpi != win::DpiOf(nullptr) || smallIcon_) {
        smallIcon_ = win::LoadAppIcon(IDI_APP, ::GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)));
        bigIcon_ = win::LoadAppIcon(IDI_APP, ::GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(dpi)));
        ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
        ::SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    }
    if (laidOutSize_) layout();
}

void TfrmMain::layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    laidOutSize_ = SIZE{client.right, client.bottom};
    ::SendMessageW(StatusBar_.handle(), WM_SIZE, 0, 0);
    layout_.apply(client.right, client.bottom, dpi_);
    placeStatusPanes();
    FormResize();
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void TfrmMain::placeStatusPanes() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    StatusBar_.place(client.right, font_.get(), dpi_);
}

void TfrmMain::FormCreate() {
    ::SetWindowTextW(hwnd(), L"Kestomar");
    StatusBar_.setVersion(win::ReadFileVersion(win::ExecutablePath()).value_or(L""));
    placeStatusPanes();
    StatusBar_.showTexts();
    session_.TemporaryFileName = win::CreateTemporaryFile(L"knt");

    const std::wstring recent = win::settings::ReadRecentProjects(L"");
    if (!recent.empty()) session_.RecentProjectList = core::SplitDelimited(L';', recent);
    UpdateRecentProjectsMenu();

    if (!arguments_.empty() && win::FileExists(arguments_.front())) {
        OpenProject(arguments_.front());
        return;
    }
    const std::wstring stored = win::settings::ReadProjectPath(L"");
    if (!stored.empty() && win::FileExists(stored)) OpenProject(stored);
}

// The project dialogs' initial folder, asked of the shell when a dialog first
// opens: finding it costs start-up a millisecond, and most runs open none.
const std::wstring& TfrmMain::documentsFolder() {
    if (!documentsFolder_) documentsFolder_ = win::DocumentsFolder();
    return *documentsFolder_;
}

void TfrmMain::show(int showCommand) {
    bool maximized = false;
    try {
        placing_ = true;
        auto placed = win::ScopeExit([this] { placing_ = false; });
        maximized = RestoreWindowPlacement(hwnd());
    } catch (const std::exception& error) {
        // A wrongly typed placement value must not keep the program from
        // starting: the window opens with its default placement, and the next
        // way out stores a good placement over the bad value.
        win::ShowApplicationError(error);
    }
    fitToPlacedScale();
    // The controls are laid out once, for the size the window opens with.
    layout();
    // Painted first as activation leaves them: a button that activation
    // switched off after its first paint would be painted twice, and flash.
    setButtonState();
    if (maximized) showCommand = SW_SHOWMAXIMIZED;
    else if (showCommand == SW_HIDE || showCommand == SW_SHOWDEFAULT) showCommand = SW_SHOWNORMAL;
    ::ShowWindow(hwnd(), showCommand);
    ::UpdateWindow(hwnd());
    shown_ = true;
    if (recentDocumentAtIdle_) ::PostMessageW(hwnd(), WM_RECENT_DOCUMENT_AT_IDLE, 0, 0);
}

// The stored rectangle may lie on a monitor of another scale than the one the
// window was made for. Its size is kept (it was stored in that monitor's
// pixels), but the fonts, icons and controls are made for that scale before
// the window first shows, as a move between monitors would make them.
void TfrmMain::fitToPlacedScale() {
    RECT outer{};
    ::GetWindowRect(hwnd(), &outer);
    const int placedDpi = win::DpiOf(hwnd());
    const core::PlacedWindow placed = core::PlaceAtDpi(dpi_, placedDpi, outer.right - outer.left,
                                                       outer.bottom - outer.top, MinimumWidth, MinimumHeight);
    if (!placed.relayout) return;
    applyDpi(placedDpi);
    if (placed.width != outer.right - outer.left || placed.height != outer.bottom - outer.top)
        ::SetWindowPos(hwnd(), nullptr, 0, 0, placed.width, placed.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::FormActivate() {
    setButtonState();
    // The list is drawn again, and so asks, only once this handler has
    // returned (or a dialog it opens waits), after the copy tool's check.
    folderPresence_.start(listSourceDirectories_.handle());
    CheckOpenSettings();
}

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

// ---------------------------------------------------------------------------
// Messages

LRESULT TfrmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Folders may have come or gone while the user was elsewhere: asked
    // again in the background, drawn as last known until then.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) refreshFolderPresence();
    if (auto handled = activation_.handle(hwnd(), message, wParam, lParam)) return *handled;
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY:
        onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_SIZE:
        // Showing the window for the first time repeats the size it already
        // has; laying the controls out again then only costs start-up time.
        // Until the stored placement is applied, show is still to lay them out.
        if (laidOutSize_ && wParam != SIZE_MINIMIZED &&
            (LOWORD(lParam) != laidOutSize_->cx || HIWORD(lParam) != laidOutSize_->cy))
            layout();
        return 0;
    case WM_GETMINMAXINFO:
        win::KeepMinimumSize(lParam, win::OuterSize({MinimumWidth, MinimumHeight, true}, 0, 0, false, dpi_));
        return 0;
    case WM_DPICHANGED:
        // While the stored rectangle is applied, its size stands as stored:
        // show reads the scale afterwards (fitToPlacedScale).
        if (placing_) return 0;
        win::FollowDpiChange(hwnd(), wParam, lParam, [this](int dpi) { applyDpi(dpi); });
        return 0;
    case WM_DROPFILES:
        filesDropped(reinterpret_cast<HDROP>(wParam));
        refreshFolderPresence();
        return 0;
    case WM_MEASUREITEM: {
        // Sent while the list is being created, before its handle is known.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(MainIds::SourceList)) break;
        item->itemHeight = static_cast<UINT>(win::Scale(SourceItemDesignHeight, dpi_));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(MainIds::SourceList)) break;
        const auto name = listSourceDirectories_.itemForDrawing(item->itemID);
        DrawSourceItem(*item, name && folderPresence_.isMissing(*name));
        return TRUE;
    }
    case WM_APP_FOLDERS_ANSWERED:
        folderPresence_.takeAnswers(listSourceDirectories_.handle());
        return 0;
    case WM_TIMER:
        if (wParam != MainIds::RootSettledTimer) break;
        ::KillTimer(hwnd(), MainIds::RootSettledTimer);
        refreshFolderPresence();
        return 0;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == listSourceDirectories_.handle()) return sourceListKey(LOWORD(wParam));
        return -1;
    case WM_SETCURSOR:
        if (droppedFolders_.busy()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_COPYDATA:
        return ReceiveCommandLine(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_RESTORE_INSTANCE:
        RestoreInstance();
        return 0;
    case WM_APP_HANDED_OVER_RELEASED:
        openHeldHandOver();
        return 0;
    case WM_APP_COPY_FOLLOWED:
        copyFollowed(lParam);
        return 0;
    case WM_RECENT_DOCUMENT_AT_IDLE:
        if (recentDocumentAtIdle_) win::AddToRecentDocuments(*std::exchange(recentDocumentAtIdle_, std::nullopt));
        return 0;
    // Windows logs off, shuts down, or closes the program for an update. No
    // way out runs then: after WM_ENDSESSION the process may be stopped at
    // any moment. So unsaved changes are offered for saving first, as every
    // way out offers them, and the answer never holds the session up (a save
    // that fails throws: the window's message dispatch shows the error and
    // answers 0, and Windows asks the user whether to end the session all
    // the same).
    case WM_QUERYENDSESSION: {
        if (sessionEndWaitsForRun()) return FALSE;
        // Windows covers the question with its session-end screen, which
        // names the programs that hold the session up: while the question
        // waits, it also says which project, and no longer once answered.
        std::optional<win::ShutdownBlockReason> reason;
        if (session_.ProjectModified) reason.emplace(hwnd(), core::SessionEndReason(session_.ProjectFileName));
        PromptSaveProject();
        return TRUE;
    }
    case WM_ENDSESSION:
        if (wParam) leaveNothingBehind();
        return 0;
    case WM_APP_RUN_WAY_OUT:
        carryOutWayOut(static_cast<WayOut>(wParam));
        return 0;
    case WM_CLOSE:
        if (!ending_ && !runWayOut_.deferred(WayOut::Close)) leaveByFrame();
        return 0;
    }
    return defaultHandling(message, wParam, lParam);
}

void TfrmMain::onCommand(int id, int notification, HWND control) {
    if (const auto entry = menuRecent_.entryOf(id); entry && !control) {
        RecentProjectClick(*entry);
        return;
    }
    switch (id) {
    case MainIds::StartCopy:
        // Enter reaches here even while the button is disabled.
        if (::IsWindowEnabled(btnStartCopy_)) RzDialogButtonsMainClickOk();
        return;
    case MainIds::Close: RzDialogButtonsMainClickCancel(); return;
    case MainIds::MenuNew: menuNewClick(); return;
    case MainIds::MenuOpen: menuOpenClick(); return;
    case MainIds::MenuSave: menuSaveClick(); return;
    case MainIds::MenuSaveAs: menuSaveAsClick(); return;
    case MainIds::MenuSettings: menuSettingsClick(); return;
    case MainIds::MenuCheckLastCopy: menuCheckLastCopyClick(); return;
    case MainIds::MenuExit: btnCloseClick(); return;
    case MainIds::MenuAbout: menuAboutClick(); return;
    case MainIds::MenuDocumentation: menuDocumentationClick(); return;
    case MainIds::RootPath:
        if (notification == EN_CHANGE) {
            // Each key would ask about the visible entries again: wait until typing pauses.
            folderPresence_.pause();
            ::SetTimer(hwnd(), MainIds::RootSettledTimer, MainIds::RootSettledDelay, nullptr);
            editRootPathChange();
        }
        return;
    case MainIds::RootBrowse:
        if (notification == BN_CLICKED) editRootPathButtonClick();
        return;
    case MainIds::AddSource:
        if (notification == BN_CLICKED) {
            btnAddSourceDirectoryClick();
            refreshFolderPresence();
        }
        return;
    case MainIds::RemoveSource:
        if (notification == BN_CLICKED) btnRemoveSourceDirectoryClick();
        return;
    case MainIds::ClearSources:
        if (notification == BN_CLICKED) btnClearSourceDirectoriesClick();
        return;
    case MainIds::SourceList:
        if (notification == LBN_SELCHANGE || notification == LBN_SETFOCUS || notification == LBN_KILLFOCUS)
            ActionSourceItemSelectionChangeExecute();
        else if (notification == LBN_DBLCLK)
            btnRemoveSourceDirectoryClick();
        return;
    }
}

void TfrmMain::onNotify(const NMHDR& header) {
    if (StatusBar_.isCopyrightClick(header)) RzStatusPaneCopyrightClick();
}

// ---------------------------------------------------------------------------
// Control access

std::wstring TfrmMain::rootText() const { return win::WindowText(editRootPath_); }

void TfrmMain::setRootText(const std::wstring& text) { ::SetWindowTextW(editRootPath_, text.c_str()); }

}  // namespace ui
