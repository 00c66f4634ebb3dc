#include "ui/mainForm.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "BuildInfo.h"
#include "core/CommandLinePayload.h"
#include "core/ExecutableSetting.h"
#include "core/FoldedNameSet.h"
#include "core/ProjectFile.h"
#include "core/ProjectNames.h"
#include "core/RecentProjects.h"
#include "core/SourceFolders.h"
#include "core/SplitDelimited.h"
#include "core/globals.h"
#include "resource.h"
#include "ui/aboutForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"
#include "ui/settingsForm.h"
#include "win/Dialog.h"
#include "win/DialogKeys.h"
#include "win/ErrorBox.h"
#include "win/MessageBoxes.h"
#include "win/Registry.h"
#include "win/Shell.h"

namespace ui {
namespace {

using win::AnchorAll;
using win::AnchorBottom;
using win::AnchorLeft;
using win::AnchorRight;
using win::AnchorTop;

// Design size of the client area (96 DPI) and the smallest outer size.
constexpr int DesignClientWidth = 624;
constexpr int DesignClientHeight = 441;
constexpr int MinimumWidth = 640;
constexpr int MinimumHeight = 480;
constexpr int StatusBarHeight = 22;
constexpr int ButtonBarHeight = 36;
constexpr int SpacerPaneWidth = 20;

const std::wstring PlacementKey = std::wstring(win::SettingsKey) + L"\\frmMainFormState";
constexpr const wchar_t* CopyrightText = L"Copyright \u00A9 2026 Quorvane";

std::wstring windowText(HWND control) {
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void enable(HWND control, bool enabled) { ::EnableWindow(control, enabled ? TRUE : FALSE); }

}  // namespace

// ---------------------------------------------------------------------------
// Creation and lifecycle

TfrmMain::TfrmMain(std::vector<std::wstring> arguments)
    : arguments_(std::move(arguments)), layout_(DesignClientWidth, DesignClientHeight) {
    HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP));
    registerClass(InstanceWindowClassName, icon);
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
    const int systemDpi = win::DpiOf(nullptr);
    SIZE size = win::WindowSizeForClient(DesignClientWidth, DesignClientHeight, style, exStyle, true, systemDpi);
    createWindow(InstanceWindowClassName, L"Kestomar", style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                 size.cy, nullptr);
    win::SetMainWindow(hwnd());
    dpi_ = win::DpiOf(hwnd());
    if (dpi_ != systemDpi) {
        size = win::WindowSizeForClient(DesignClientWidth, DesignClientHeight, style, exStyle, true, dpi_);
        ::SetWindowPos(hwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createMenu();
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
    if (accelerators_) ::DestroyAcceleratorTable(accelerators_);
}

void TfrmMain::createMenu() {
    menuBar_ = ::CreateMenu();
    menuFile_ = ::CreatePopupMenu();
    menuRecent_ = ::CreatePopupMenu();
    HMENU menuHelp = ::CreatePopupMenu();

    ::AppendMenuW(menuFile_, MF_STRING, MainIds::MenuNew, L"&New\tCtrl+N");
    ::AppendMenuW(menuFile_, MF_STRING, MainIds::MenuOpen, L"&Open\tCtrl+O");
    ::AppendMenuW(menuFile_, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(menuRecent_), L"Recent...");
    ::AppendMenuW(menuFile_, MF_STRING, MainIds::MenuSave, L"&Save\tCtrl+S");
    ::AppendMenuW(menuFile_, MF_STRING, MainIds::MenuSaveAs, L"Save As");
    ::AppendMenuW(menuFile_, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menuFile_, MF_STRING, MainIds::MenuSettings, L"Se&ttings");
    ::AppendMenuW(menuFile_, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menuFile_, MF_STRING, MainIds::MenuExit, L"E&xit\tCtrl+F4");
    ::AppendMenuW(menuHelp, MF_STRING, MainIds::MenuAbout, L"&About");
    ::AppendMenuW(menuHelp, MF_STRING, MainIds::MenuDocumentation, L"&Documentation\tF1");
    ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(menuFile_), L"&File");
    ::AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(menuHelp), L"&Help");
    ::SetMenu(hwnd(), menuBar_);

    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'N', MainIds::MenuNew},
        {FCONTROL | FVIRTKEY, 'O', MainIds::MenuOpen},
        {FCONTROL | FVIRTKEY, 'S', MainIds::MenuSave},
        {FCONTROL | FVIRTKEY, VK_F4, MainIds::MenuExit},
        {FVIRTKEY, VK_F1, MainIds::MenuDocumentation},
    };
    accelerators_ = ::CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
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
    listSourceDirectories_ =
        CreateControl(self, WC_LISTBOXW, L"",
                      WS_TABSTOP | WS_GROUP | WS_HSCROLL | LBS_SORT | LBS_MULTICOLUMN | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                          LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT,
                      MainIds::SourceList, WS_EX_CLIENTEDGE);
    btnAddSourceDirectory_ = CreateControl(self, WC_BUTTONW, L"Add", WS_TABSTOP | WS_GROUP, MainIds::AddSource);
    btnRemoveSourceDirectory_ = CreateControl(self, WC_BUTTONW, L"Remove", WS_TABSTOP | WS_DISABLED,
                                              MainIds::RemoveSource);
    btnClearSourceDirectories_ = CreateControl(self, WC_BUTTONW, L"Clear", WS_TABSTOP, MainIds::ClearSources);
    // Bottom button bar.
    btnStartCopy_ = CreateControl(self, WC_BUTTONW, L"Start Copy", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON | WS_DISABLED,
                                  MainIds::StartCopy);
    btnClose_ = CreateControl(self, WC_BUTTONW, L"Close", WS_TABSTOP, MainIds::Close);
    statusBar_ = CreateControl(self, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | WS_GROUP, MainIds::StatusBar);

    constexpr int barTop = DesignClientHeight - StatusBarHeight - ButtonBarHeight;
    constexpr int buttonTop = barTop + (ButtonBarHeight - 25) / 2;
    constexpr int closeLeft = DesignClientWidth - 8 - 75;
    layout_.add(labelRootDirectory_, {10, 14, 82, 17}, AnchorLeft | AnchorTop, true);
    layout_.add(editRootPath_, {95, 10, 495, 23}, AnchorLeft | AnchorTop | AnchorRight);
    layout_.add(btnRootBrowse_, {591, 10, 23, 23}, AnchorTop | AnchorRight);
    layout_.add(labelSourceDirectories_, {10, 36 + 10, 300, 17}, AnchorLeft | AnchorTop, true);
    layout_.add(listSourceDirectories_, {10, 36 + 31, 514, 310}, AnchorAll);
    layout_.add(btnAddSourceDirectory_, {533, 36 + 31, 75, 25}, AnchorTop | AnchorRight);
    layout_.add(btnRemoveSourceDirectory_, {533, 36 + 70, 75, 25}, AnchorTop | AnchorRight);
    layout_.add(btnClearSourceDirectories_, {533, 36 + 110, 75, 25}, AnchorTop | AnchorRight);
    layout_.add(btnStartCopy_, {closeLeft - 8 - 100, buttonTop, 100, 25}, AnchorRight | AnchorBottom);
    layout_.add(btnClose_, {closeLeft, buttonTop, 75, 25}, AnchorRight | AnchorBottom);
}

void TfrmMain::applyDpi(int dpi) {
    dpi_ = dpi;
    font_ = win::CreateUiFont(dpi);
    for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        win::SetFont(child, font_.get());
    ::SendMessageW(listSourceDirectories_, LB_SETITEMHEIGHT, 0, win::Scale(15, dpi));
    ::SendMessageW(statusBar_, SB_SETMINHEIGHT, static_cast<WPARAM>(win::Scale(StatusBarHeight, dpi)), 0);
    // The title and task bars take the icon's own image for this scale, not a scaled one.
    smallIcon_ = win::LoadAppIcon(IDI_APP, ::GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)));
    bigIcon_ = win::LoadAppIcon(IDI_APP, ::GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(dpi)));
    ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    ::SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    layout();
}

void TfrmMain::layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    ::SendMessageW(statusBar_, WM_SIZE, 0, 0);
    layout_.apply(client.right, client.bottom, dpi_);
    placeStatusPanes();
    FormResize();
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// The version pane is as wide as its text; the copyright pane takes the rest.
void TfrmMain::placeStatusPanes() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const std::wstring version = L"V" + versionText_;
    HDC dc = ::GetDC(statusBar_);
    HGDIOBJ old = ::SelectObject(dc, font_.get());
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, version.c_str(), static_cast<int>(version.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(statusBar_, dc);
    const int spacer = win::Scale(SpacerPaneWidth, dpi_);
    const int versionWidth = extent.cx + win::Scale(12, dpi_);
    int edges[3] = {client.right - spacer - versionWidth, client.right - spacer, -1};
    ::SendMessageW(statusBar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
}

// Pane texts stay when the panes are placed again, so they are set once.
void TfrmMain::showStatusTexts() {
    const std::wstring version = L"V" + versionText_;
    ::SendMessageW(statusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(CopyrightText));
    ::SendMessageW(statusBar_, SB_SETTEXTW, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(version.c_str()));
    ::SendMessageW(statusBar_, SB_SETTEXTW, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(L""));
}

void TfrmMain::FormCreate() {
    ::DragAcceptFiles(hwnd(), TRUE);
    ::SetWindowTextW(hwnd(), L"Kestomar");
    versionText_ = win::ReadFileVersion(win::ExecutablePath()).value_or(L"");
    placeStatusPanes();
    showStatusTexts();
    documentsFolder_ = win::DocumentsFolder();
    globals::ProjectFileName.clear();
    globals::TemporaryFileName = win::CreateTemporaryFile(L"knt");
    globals::CopyDialogOpen = false;

    globals::RecentProjectList.clear();
    const std::wstring recent = win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, L"RecentProjects", L"");
    if (!recent.empty()) globals::RecentProjectList = core::SplitDelimited(L';', recent);
    UpdateRecentProjectsMenu();

    if (!arguments_.empty() && win::FileExists(arguments_.front())) {
        OpenProject(arguments_.front());
        return;
    }
    const std::wstring stored = win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, L"ProjectPath", L"");
    if (!stored.empty() && win::FileExists(stored)) OpenProject(stored);
}

void TfrmMain::show(int showCommand) {
    bool maximized = false;
    try {
        maximized = restorePlacement();
    } catch (const std::exception& error) {
        // A wrongly typed placement value must not keep the program from
        // starting: the window opens with its default placement, and the next
        // way out stores a good placement over the bad value.
        win::ShowApplicationError(error);
    }
    if (maximized) showCommand = SW_SHOWMAXIMIZED;
    else if (showCommand == SW_HIDE || showCommand == SW_SHOWDEFAULT) showCommand = SW_SHOWNORMAL;
    ::ShowWindow(hwnd(), showCommand);
    ::UpdateWindow(hwnd());
}

bool TfrmMain::restorePlacement() {
    // The placement store opens its key on first use, so the settings key
    // exists after the first start even when nothing else was stored.
    win::EnsureRegKey(HKEY_CURRENT_USER, win::SettingsKey);
    WINDOWPLACEMENT placement{sizeof(placement)};
    ::GetWindowPlacement(hwnd(), &placement);
    RECT current{};
    ::GetWindowRect(hwnd(), &current);
    // Everything is read before anything is applied, so a value that cannot
    // be read leaves the whole default placement in force.
    const int left = win::ReadStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Left", current.left);
    const int top = win::ReadStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Top", current.top);
    const int right =
        win::ReadStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Right", left + (current.right - current.left));
    const int bottom =
        win::ReadStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Bottom", top + (current.bottom - current.top));
    const bool maximized = win::ReadStateBool(HKEY_CURRENT_USER, PlacementKey, L"Maximized", false);
    placement.rcNormalPosition = {left, top, right, bottom};
    if (!::MonitorFromPoint({left, top}, MONITOR_DEFAULTTONULL))
        ::OffsetRect(&placement.rcNormalPosition, -left, -top);
    // The window is not visible yet and must stay so until it is shown.
    placement.showCmd = SW_HIDE;
    placement.flags = 0;
    ::SetWindowPlacement(hwnd(), &placement);
    return maximized;
}

void TfrmMain::storePlacement() {
    WINDOWPLACEMENT placement{sizeof(placement)};
    if (!::GetWindowPlacement(hwnd(), &placement)) return;
    const RECT& normal = placement.rcNormalPosition;
    win::WriteStateBool(HKEY_CURRENT_USER, PlacementKey, L"Maximized", ::IsZoomed(hwnd()) != FALSE);
    win::WriteStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Left", normal.left);
    win::WriteStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Top", normal.top);
    win::WriteStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Right", normal.right);
    win::WriteStateInteger(HKEY_CURRENT_USER, PlacementKey, L"Bottom", normal.bottom);
    win::WriteStateBool(HKEY_CURRENT_USER, PlacementKey, L"Saved", true);
}

void TfrmMain::FormActivate() {
    setButtonState();
    CheckOpenSettings();
}

void TfrmMain::DeleteTemporaryFile() {
    if (!globals::TemporaryFileName.empty() && win::FileExists(globals::TemporaryFileName))
        ::DeleteFileW(globals::TemporaryFileName.c_str());
}

void TfrmMain::endEventLoop() {
    ending_ = true;
    ::PostQuitMessage(0);
}

// The three ways out. None can be cancelled; the first two clean up themselves
// and never run FormClose.
void TfrmMain::RzDialogButtonsMainClickCancel() { leaveByCommand(); }

void TfrmMain::btnCloseClick() { leaveByCommand(); }

void TfrmMain::leaveByCommand() {
    PromptSaveProject();
    DeleteTemporaryFile();
    storePlacement();
    endEventLoop();
}

void TfrmMain::FormClose() {
    PromptSaveProject();
    DeleteTemporaryFile();
}

// ---------------------------------------------------------------------------
// Messages

LRESULT TfrmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_NOTIFY:
        onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case DM_GETDEFID:
        return MAKELRESULT(MainIds::StartCopy, DC_HASDEFID);
    case WM_NEXTDLGCTL:
        win::MoveDialogFocus(hwnd(), wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        // Folders may have come or gone while the user was elsewhere.
        if (LOWORD(wParam) != WA_INACTIVE) refreshFolderPresence();
        if (LOWORD(wParam) != WA_INACTIVE && !activatedOnce_) {
            activatedOnce_ = true;
            ::PostMessageW(hwnd(), win::WM_APP_ACTIVATED, 0, 0);
        }
        if (win::KeepControlFocus(hwnd(), wParam, lastFocus_)) return 0;
        break;
    case win::WM_APP_ACTIVATED:
        FormActivate();
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) layout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {win::Scale(MinimumWidth, dpi_), win::Scale(MinimumHeight, dpi_)};
        return 0;
    }
    case WM_DPICHANGED:
        applyDpi(HIWORD(wParam));
        win::ApplySuggestedRect(hwnd(), lParam);
        return 0;
    case WM_DROPFILES:
        filesDropped(reinterpret_cast<HDROP>(wParam));
        refreshFolderPresence();
        return 0;
    case WM_MEASUREITEM: {
        // Sent while the list is being created, before its handle is known.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(MainIds::SourceList)) break;
        item->itemHeight = static_cast<UINT>(win::Scale(15, dpi_));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(MainIds::SourceList)) break;
        bool missing = false;
        if (item->itemID != static_cast<UINT>(-1)) {
            wchar_t name[MAX_PATH + 1] = {};
            if (::SendMessageW(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0) <= MAX_PATH) {
                ::SendMessageW(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(name));
                missing = folderPresence_.isMissing(name);
            }
        }
        DrawSourceItem(*item, missing);
        return TRUE;
    }
    case WM_TIMER:
        if (wParam != MainIds::RootSettledTimer) break;
        ::KillTimer(hwnd(), MainIds::RootSettledTimer);
        refreshFolderPresence();
        return 0;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == listSourceDirectories_) return sourceListKey(LOWORD(wParam));
        return -1;
    case WM_SETCURSOR:
        if (dropping_) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_COPYDATA:
        return ReceiveCommandLine(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_RESTORE_INSTANCE:
        RestoreInstance();
        return 0;
    case WM_CLOSE:
        if (!ending_) {
            storePlacement();
            FormClose();
            endEventLoop();
        }
        return 0;
    }
    return defaultHandling(message, wParam, lParam);
}

void TfrmMain::onCommand(int id, int notification, HWND control) {
    if (id >= MainIds::MenuRecentFirst && id <= MainIds::MenuRecentLast && !control) {
        RecentProjectClick(static_cast<std::size_t>(id - MainIds::MenuRecentFirst));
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
    case MainIds::MenuExit: btnCloseClick(); return;
    case MainIds::MenuAbout: menuAboutClick(); return;
    case MainIds::MenuDocumentation: menuDocumentationClick(); return;
    case MainIds::RootPath:
        if (notification == EN_CHANGE) {
            // Each key would look the visible entries up again: wait until typing pauses.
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
    if (header.idFrom == static_cast<UINT_PTR>(MainIds::StatusBar) && header.code == NM_CLICK) {
        const auto& mouse = reinterpret_cast<const NMMOUSE&>(header);
        if (mouse.dwItemSpec == 0) RzStatusPaneCopyrightClick();
    }
}

// ---------------------------------------------------------------------------
// Control access

std::wstring TfrmMain::rootText() const { return windowText(editRootPath_); }

void TfrmMain::setRootText(const std::wstring& text) { ::SetWindowTextW(editRootPath_, text.c_str()); }

std::size_t TfrmMain::sourceCount() const {
    const LRESULT count = ::SendMessageW(listSourceDirectories_, LB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::vector<std::wstring> TfrmMain::sourceItems() const {
    std::vector<std::wstring> items;
    const std::size_t count = sourceCount();
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(listSourceDirectories_, LB_GETTEXTLEN, i, 0);
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT copied =
            ::SendMessageW(listSourceDirectories_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        items.push_back(std::move(text));
    }
    return items;
}

void TfrmMain::addSourceItem(const std::wstring& name) {
    ::SendMessageW(listSourceDirectories_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void TfrmMain::clearSourceItems() { ::SendMessageW(listSourceDirectories_, LB_RESETCONTENT, 0, 0); }

// ---------------------------------------------------------------------------
// The project document

win::FileDialogOptions TfrmMain::projectDialogOptions(const wchar_t* title) const {
    win::FileDialogOptions options;
    options.title = title;
    options.filterName = L"Veltrane Project";
    options.filterMask = L"*.vlpj";
    options.initialFolder = documentsFolder_;
    return options;
}

void TfrmMain::OpenProject(const std::wstring& tmpProjectPath) {
    if (!win::FileExists(tmpProjectPath)) return;
    const std::wstring extension = core::ProjectFileExtension(tmpProjectPath);
    if (!core::IsProjectExtension(extension)) {
        win::ShowInformation(core::FormatInvalidExtension(extension));
        return;
    }
    globals::ProjectFileName = tmpProjectPath;
    win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, L"ProjectPath", globals::ProjectFileName);
    AddRecentProject();

    setRootText(L"");
    clearSourceItems();
    RzIniProject_.setPath(globals::ProjectFileName);
    setRootText(RzIniProject_.readString(core::RootSection, core::RootDirectoryKey));
    // Large projects: fill the list without repainting after every entry.
    ::SendMessageW(listSourceDirectories_, WM_SETREDRAW, FALSE, 0);
    std::size_t invalidLines = 0;
    try {
        for (const std::wstring& line : RzIniProject_.readSection(core::SourceSection)) {
            if (auto entry = core::SourceEntryFromLine(line)) {
                addSourceItem(*entry);
            } else if (++invalidLines <= core::InvalidSourceLinesShown) {
                ::SendMessageW(listSourceDirectories_, WM_SETREDRAW, TRUE, 0);
                win::ShowInformation(core::FormatInvalidSourceLine(line));
                ::SendMessageW(listSourceDirectories_, WM_SETREDRAW, FALSE, 0);
            }
        }
    } catch (...) {
        ::SendMessageW(listSourceDirectories_, WM_SETREDRAW, TRUE, 0);
        throw;
    }
    ::SendMessageW(listSourceDirectories_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(listSourceDirectories_, nullptr, TRUE);
    if (invalidLines > core::InvalidSourceLinesShown)
        win::ShowInformation(core::FormatMoreInvalidSourceLines(invalidLines - core::InvalidSourceLinesShown));

    SetFormCaption();
    SetSourceFolderCaption();
    setButtonState();
    globals::ProjectModified = false;
}

void TfrmMain::SaveProject() {
    if (globals::ProjectFileName.empty()) {
        auto options = projectDialogOptions(L"Save Veltrane Project");
        options.defaultExtension = L"vlpj";
        options.addOptions = FOS_OVERWRITEPROMPT | FOS_CREATEPROMPT;
        auto chosen = win::ShowSaveDialog(hwnd(), options);
        if (!chosen) return;
        globals::ProjectFileName = *chosen;
    }
    RzIniProject_.setPath(globals::ProjectFileName);
    // Until the file holds the project, it counts as unsaved: a save that
    // fails (full drive, file held by another program) leaves the old file
    // as it was, and the way out must still offer to save what is shown.
    globals::ProjectModified = true;
    core::WriteProject(RzIniProject_, rootText(), sourceItems());
    AddRecentProject();
    SetFormCaption();
    globals::ProjectModified = false;
}

void TfrmMain::PromptSaveProject() {
    if (!globals::ProjectModified) return;
    if (win::ConfirmYesNo(L"Confirmation", core::SaveQuestion(globals::ProjectFileName))) SaveProject();
}

void TfrmMain::SetFormCaption() {
    ::SetWindowTextW(hwnd(), core::FormCaption(globals::ProjectFileName).c_str());
}

void TfrmMain::SetSourceFolderCaption() {
    ::SetWindowTextW(labelSourceDirectories_, core::SourceFolderCaption(sourceCount()).c_str());
}

void TfrmMain::setButtonState() {
    const bool hasRoot = ::GetWindowTextLengthW(editRootPath_) > 0;
    enable(btnAddSourceDirectory_, hasRoot);
    enable(btnStartCopy_, hasRoot && sourceCount() > 0);
}

void TfrmMain::menuNewClick() {
    setRootText(L"");
    clearSourceItems();
    globals::ProjectFileName.clear();
    SetFormCaption();
    SetSourceFolderCaption();
    setButtonState();
    globals::ProjectModified = false;
}

void TfrmMain::menuOpenClick() {
    PromptSaveProject();
    auto options = projectDialogOptions(L"Open Veltrane Project");
    // A typed name of a file that does not exist comes back as typed.
    options.removeOptions = FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
    if (auto chosen = win::ShowOpenDialog(hwnd(), options)) OpenProject(*chosen);
}

void TfrmMain::menuSaveClick() { SaveProject(); }

void TfrmMain::menuSaveAsClick() {
    auto options = projectDialogOptions(L"Save Veltrane Project");
    options.defaultExtension = L"vlpj";
    options.addOptions = FOS_OVERWRITEPROMPT | FOS_CREATEPROMPT;
    auto chosen = win::ShowSaveDialog(hwnd(), options);
    if (!chosen) return;
    globals::ProjectFileName = *chosen;
    SaveProject();
    SetFormCaption();
}

// ---------------------------------------------------------------------------
// Recent projects

void TfrmMain::AddRecentProject() {
    if (!core::AddRecentProject(globals::RecentProjectList, globals::ProjectFileName)) return;
    storeRecentProjects();
}

void TfrmMain::RemoveRecentProject(const std::wstring& path) {
    if (!core::RemoveRecentProject(globals::RecentProjectList, path)) return;
    storeRecentProjects();
}

void TfrmMain::storeRecentProjects() {
    // A refused write still reaches the error box, but the menu follows the
    // list in memory regardless.
    try {
        win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, L"RecentProjects",
                            core::JoinWithSemicolons(globals::RecentProjectList));
    } catch (...) {
        UpdateRecentProjectsMenu();
        throw;
    }
    UpdateRecentProjectsMenu();
}

void TfrmMain::UpdateRecentProjectsMenu() {
    while (::GetMenuItemCount(menuRecent_) > 0) ::DeleteMenu(menuRecent_, 0, MF_BYPOSITION);
    const auto& list = globals::RecentProjectList;
    // Only a hand-edited setting holds more entries than there are commands;
    // the menu then shows the first of them.
    constexpr std::size_t commands = MainIds::MenuRecentLast - MainIds::MenuRecentFirst + 1;
    for (std::size_t i = 0; i < list.size() && i < commands; ++i) {
        // "&" would otherwise underline the next letter instead of showing itself.
        std::wstring caption;
        for (wchar_t c : list[i]) {
            caption.push_back(c);
            if (c == L'&') caption.push_back(L'&');
        }
        MENUITEMINFOW item{sizeof(item)};
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
        item.fType = MFT_STRING;
        item.wID = static_cast<UINT>(MainIds::MenuRecentFirst + static_cast<int>(i));
        item.dwTypeData = caption.data();
        ::InsertMenuItemW(menuRecent_, static_cast<UINT>(i), TRUE, &item);
    }
    ::EnableMenuItem(menuFile_, 2, MF_BYPOSITION | (list.empty() ? MF_GRAYED : MF_ENABLED));
    ::DrawMenuBar(hwnd());
}

void TfrmMain::RecentProjectClick(std::size_t index) {
    if (index >= globals::RecentProjectList.size()) return;
    // A copy: opening or removing changes the list.
    const std::wstring entry = globals::RecentProjectList[index];
    if (entry == globals::ProjectFileName) return;
    PromptSaveProject();
    if (win::FileExists(entry)) {
        OpenProject(entry);
    } else {
        win::ShowInformation(L"Selected Project does not exist (" + entry + L")");
        RemoveRecentProject(entry);
    }
}

// ---------------------------------------------------------------------------
// Editing the root and the source list

void TfrmMain::editRootPathChange() {
    setButtonState();
    globals::ProjectModified = true;
}

std::optional<std::wstring> TfrmMain::selectFolder(const wchar_t* title, const std::wstring& startFolder) {
    win::FileDialogOptions options;
    options.title = title;
    options.initialFolderOverride = startFolder;
    auto chosen = win::ShowFolderDialog(hwnd(), options);
    // One dialog serves the root and the list: the next use opens where this one ended.
    if (chosen) lastSelectedFolder_ = *chosen;
    return chosen;
}

void TfrmMain::editRootPathButtonClick() {
    auto chosen = selectFolder(L"Select Root directory", lastSelectedFolder_);
    if (!chosen) return;
    setRootText(*chosen);
    globals::ProjectModified = true;
}

void TfrmMain::btnAddSourceDirectoryClick() {
    const std::wstring root = rootText();
    lastSelectedFolder_ = root;
    auto chosen = selectFolder(L"Select Source directory", root);
    if (!chosen) return;
    const std::wstring name = core::LastPathComponent(*chosen);
    // A drive root has no name of its own to list.
    if (name.empty()) return;
    if (core::ContainsIgnoringCase(sourceItems(), name)) {
        win::ShowInformation(L"Item already exists");
        return;
    }
    addSourceItem(name);
    SetSourceFolderCaption();
    setButtonState();
    globals::ProjectModified = true;
}

void TfrmMain::btnRemoveSourceDirectoryClick() {
    const LRESULT selected = ::SendMessageW(listSourceDirectories_, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) {
        ::SendMessageW(listSourceDirectories_, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
        const LRESULT remaining = ::SendMessageW(listSourceDirectories_, LB_GETCOUNT, 0, 0);
        if (remaining > 0) {
            const LRESULT next = selected < remaining ? selected : remaining - 1;
            ::SendMessageW(listSourceDirectories_, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
            ActionSourceItemSelectionChangeExecute();
        }
    }
    setButtonState();
    SetSourceFolderCaption();
    globals::ProjectModified = true;
}

void TfrmMain::btnClearSourceDirectoriesClick() {
    clearSourceItems();
    SetSourceFolderCaption();
    setButtonState();
    globals::ProjectModified = true;
}

void TfrmMain::refreshFolderPresence() {
    folderPresence_.refresh(rootText());
    ::InvalidateRect(listSourceDirectories_, nullptr, FALSE);
}

// Delete in the list does what the Remove button would do, when it could.
LRESULT TfrmMain::sourceListKey(int key) {
    if (key != VK_DELETE) return -1;  // the list's own handling
    if (::IsWindowEnabled(btnRemoveSourceDirectory_)) btnRemoveSourceDirectoryClick();
    return -2;
}

void TfrmMain::ActionSourceItemSelectionChangeExecute() {
    enable(btnRemoveSourceDirectory_, ::SendMessageW(listSourceDirectories_, LB_GETCURSEL, 0, 0) != LB_ERR);
}

void TfrmMain::filesDropped(HDROP drop) {
    const std::wstring root = rootText();
    if (root.empty()) {
        win::ShowInformation(L"Please select a Root Directory before drqgging folder onto the application");
        ::DragFinish(drop);
        return;
    }
    dropping_ = true;
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    try {
        addDroppedFolders(drop, root);
    } catch (...) {
        dropping_ = false;
        ::SetCursor(previous);
        ::DragFinish(drop);
        throw;
    }
    ::DragFinish(drop);
    SetSourceFolderCaption();
    setButtonState();
    dropping_ = false;
    ::SetCursor(previous ? previous : ::LoadCursorW(nullptr, IDC_ARROW));
}

void TfrmMain::addDroppedFolders(HDROP drop, const std::wstring& root) {
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    // Read once per drop, not once per folder: drops of thousands onto long lists.
    core::FoldedNameSet listed(sourceItems());
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), length + 1));
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            win::ShowInformation(L"Invalid file attributes");
            return;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (!core::ParentMatchesRoot(path, root)) {
            win::ShowInformation(L"Dropped folder(s) do not match Root Directory");
            return;
        }
        const std::wstring name = core::LastPathComponent(path);
        if (!name.empty() && listed.insert(name)) addSourceItem(name);
    }
}

void TfrmMain::FormResize() {
    RECT outer{};
    ::GetWindowRect(listSourceDirectories_, &outer);
    const int designWidth = ::MulDiv(outer.right - outer.left, 96, dpi_);
    const int columns = core::SourceListColumns(designWidth);
    RECT inner{};
    ::GetClientRect(listSourceDirectories_, &inner);
    const int columnWidth = inner.right / columns;
    if (columnWidth > 0) ::SendMessageW(listSourceDirectories_, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(columnWidth), 0);
}

// ---------------------------------------------------------------------------
// The copy job

void TfrmMain::RzDialogButtonsMainClickOk() {
    PromptSaveProject();
    globals::CopyDialogOpen = true;
    // Cleared once both windows are gone, also when one of them fails.
    struct ClearCopyDialogOpen {
        ~ClearCopyDialogOpen() { globals::CopyDialogOpen = false; }
    } clearAtEnd;
    TfrmStart options;
    if (options.showModal(hwnd()) != IDOK) return;
    TfrmProcessing run;
    run.RootPath = rootText();
    for (std::wstring& name : sourceItems()) run.SourceSubdirectoryList.push_back(std::move(name));
    run.TemporaryFilePath = globals::TemporaryFileName;
    run.RzLauncher = &RzLauncher_;
    run.showModal(hwnd());
}

// ---------------------------------------------------------------------------
// The executable setting

void TfrmMain::CheckOpenSettings() {
    const std::wstring valueName(core::ExecutablePathValue);
    const std::wstring stored = win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, valueName, L"");
    const std::wstring installed(core::DefaultExecutablePath);
    if (stored.empty() &&
        core::NamesExistingFile(win::ReadDirectoryEntry(installed), core::LinkRule::TargetMustExist)) {
        win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, valueName, installed);
        return;
    }
    // Only the entry's presence is asked here; a broken link is left for the
    // copy run to report rather than nagging at every start.
    if (!stored.empty() && core::HasValidPathCharacters(stored) &&
        core::NamesExistingFile(win::ReadDirectoryEntry(stored), core::LinkRule::LinkItselfSuffices))
        return;
    OpenSettingsDialog();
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

// ---------------------------------------------------------------------------
// Second instance handoff

// The payload may come from any process on the desktop: it is checked and read
// within its byte count before anything else happens.
LRESULT TfrmMain::ReceiveCommandLine(HWND, const COPYDATASTRUCT* data) {
    std::optional<std::vector<std::wstring>> strings;
    if (data && data->dwData == core::CopyDataSignature)
        strings = core::ReadCommandLineBlock(data->lpData, data->cbData);
    if (!strings) throw core::Error(L"Invalid data structure passed in WM_COPYDATA");

    // Accepted from here on, whatever follows, so a failure while opening is
    // reported here rather than turning the answer into a refusal.
    try {
        if (!strings->empty() && win::FileExists(strings->front())) {
            if (globals::CopyDialogOpen)
                win::ShowInformation(
                    L"Launched project from through a second instance. Aborted, unable to open Project while copy "
                    L"dialog is open.");
            else
                OpenProject(strings->front());
        }
    } catch (const std::exception& error) {
        win::ShowApplicationError(error);
    }
    return 1;
}

void TfrmMain::RestoreInstance() {
    if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
    if (!::IsWindowVisible(hwnd())) ::ShowWindow(hwnd(), SW_SHOW);
    HWND last = ::GetLastActivePopup(hwnd());
    if (last && ::IsWindowVisible(last) && ::IsWindowEnabled(last)) ::SetForegroundWindow(last);
    // While a modal window is open the main window is disabled; making it the
    // foreground window then would take the keyboard from that window.
    if (::IsWindowEnabled(hwnd())) ::SetForegroundWindow(hwnd());
}

}  // namespace ui
