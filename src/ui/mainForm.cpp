#include "ui/mainForm.h"

#include <commctrl.h>
#include <shellapi.h>

#include <utility>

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

TfrmMain::TfrmMain(std::vector<std::wstring> arguments, SourceFolderPresence::FolderExists folderExists)
    : arguments_(std::move(arguments)), folderPresence_(std::move(folderExists)) {
    // The menu bar comes with the window: set afterwards, it would change the
    // frame and lay the window out once more before it is ever shown.
    MainMenu menu = CreateMainMenu();
    createFrame(nullptr, std::move(menu.bar));
    takeMenu(std::move(menu));
}

TfrmMain::~TfrmMain() {
    // The ways out delete the list file themselves; a start that fails after
    // creation, or a loop ended by an escaping error, must not leave it behind.
    DeleteTemporaryFile();
    win::SetMainWindow(nullptr);
}

win::Frame TfrmMain::frame() const {
    // WS_EX_ACCEPTFILES registers the window for files dropped from the shell:
    // what DragAcceptFiles does, without loading the shell's library at every
    // start. The first drop loads it. The class carries the icon's images for
    // the system scale, which is the window's own unless it opens on a monitor
    // of another scale.
    return {InstanceWindowClassName, L"Kestomar", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,  // class, caption, style
            WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES,
            {DesignClientWidth, DesignClientHeight},
            win::DesignSize{MinimumWidth, MinimumHeight, true},
            win::SharedAppIcon(IDI_APP, ::GetSystemMetrics(SM_CXICON)),
            win::SharedAppIcon(IDI_APP, ::GetSystemMetrics(SM_CXSMICON))};
}

void TfrmMain::frameCreated() {
    win::SetMainWindow(hwnd());
    handOverHold_.attach(hwnd());
    results_.attach(hwnd(), WM_APP_RESULTS_WAITING);
    copyOffers_.attach(hwnd());
}

void TfrmMain::takeMenu(MainMenu menu) {
    menuRecent_.attach(menu.file, menu.recentPosition, menu.recent);
    menuCopyInterval_.attach(menu.copyInterval);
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
    folderPresence_.attach(results_.sender(), listSourceDirectories_.handle());
    btnAddSourceDirectory_ = CreateControl(self, WC_BUTTONW, L"Add", WS_TABSTOP | WS_GROUP, MainIds::AddSource);
    btnRemoveSourceDirectory_ = CreateControl(self, WC_BUTTONW, L"Remove", WS_TABSTOP | WS_DISABLED,
                                              MainIds::RemoveSource);
    btnClearSourceDirectories_ = CreateControl(self, WC_BUTTONW, L"Clear", WS_TABSTOP, MainIds::ClearSources);
    // Bottom button bar.
    btnStartCopy_ = CreateControl(self, WC_BUTTONW, L"Start Copy", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON | WS_DISABLED,
                                  MainIds::StartCopy);
    btnClose_ = CreateControl(self, WC_BUTTONW, L"Close", WS_TABSTOP, MainIds::Close);
    // Drawn by the window, fitted to its width (LastCopyLine); SS_NOTIFY lets its tooltip see the pointer.
    lastCopy_.attach(self, CreateControl(self, WC_STATICW, L"", WS_GROUP | SS_OWNERDRAW | SS_NOTIFY, MainIds::LastCopy));
    StatusBar_.attach(CreateControl(self, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | WS_GROUP, MainIds::StatusBar));

    win::AnchorLayout& places = layout();
    constexpr int barTop = DesignClientHeight - StatusBarDesignHeight - ButtonBarHeight;
    constexpr int buttonTop = barTop + (ButtonBarHeight - 25) / 2;
    constexpr int closeLeft = DesignClientWidth - 8 - 75;
    places.add(labelRootDirectory_, {10, 14, 82, 17}, AnchorLeft | AnchorTop, true);
    places.add(editRootPath_, {95, 10, 495, 23}, AnchorLeft | AnchorTop | AnchorRight);
    places.add(btnRootBrowse_, {591, 10, 23, 23}, AnchorTop | AnchorRight);
    places.add(labelSourceDirectories_, {10, 36 + 10, 300, 17}, AnchorLeft | AnchorTop, true);
    places.add(listSourceDirectories_.handle(), {10, 36 + 31, 514, 310}, AnchorAll);
    places.add(btnAddSourceDirectory_, {533, 36 + 31, 75, 25}, AnchorTop | AnchorRight);
    places.add(btnRemoveSourceDirectory_, {533, 36 + 70, 75, 25}, AnchorTop | AnchorRight);
    places.add(btnClearSourceDirectories_, {533, 36 + 110, 75, 25}, AnchorTop | AnchorRight);
    places.add(btnStartCopy_, {closeLeft - 8 - 100, buttonTop, 100, 25}, AnchorRight | AnchorBottom);
    places.add(btnClose_, {closeLeft, buttonTop, 75, 25}, AnchorRight | AnchorBottom);
    // As tall as the button bar allows: a line per drive, as many as fit.
    places.add(lastCopy_.handle(), {10, barTop + 2, closeLeft - 8 - 100 - 18, ButtonBarHeight - 4},
               AnchorLeft | AnchorRight | AnchorBottom);
}

void TfrmMain::onDpiChanged(int dpi) {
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
}

// Until show has applied the stored placement there is nothing to lay out:
// show lays the controls out once, for the size the window opens with.
void TfrmMain::layoutControls() {
    if (laidOutSize_) relayout();
}

// Showing the window for the first time repeats the size it already has;
// laying the controls out again then only costs start-up time.
bool TfrmMain::wantsLayout(WPARAM sizeType, int width, int height) const {
    return laidOutSize_ && sizeType != SIZE_MINIMIZED && (width != laidOutSize_->cx || height != laidOutSize_->cy);
}

// While the stored rectangle is applied, its size stands as stored: show
// reads the scale afterwards (fitToPlacedScale).
bool TfrmMain::followsDpiChange() const { return !placing_; }

void TfrmMain::relayout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    laidOutSize_ = SIZE{client.right, client.bottom};
    ::SendMessageW(StatusBar_.handle(), WM_SIZE, 0, 0);
    layout().apply(client.right, client.bottom, dpi());
    lastCopy_.laidOut(dpi());
    placeStatusPanes();
    FormResize();
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void TfrmMain::placeStatusPanes() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    StatusBar_.place(client.right, font(), dpi());
}

void TfrmMain::start() {
    try {
        FormCreate();
    } catch (const std::exception& error) {
        // The remaining creation steps are skipped; the window still opens.
        win::ShowApplicationError(error);
    }
}

void TfrmMain::FormCreate() {
    ::SetWindowTextW(hwnd(), L"Kestomar");
    StatusBar_.setVersion(win::ReadFileVersion(win::ExecutablePath()).value_or(L""));
    placeStatusPanes();
    StatusBar_.showTexts();
    prepareListFile();

    const std::wstring recent = win::settings::ReadRecentProjects(L"");
    if (!recent.empty()) session_.RecentProjectList = core::SplitDelimited(L';', recent);
    UpdateRecentProjectsMenu();

    if (!arguments_.empty() && win::FileExists(arguments_.front())) {
        OpenProject(arguments_.front());
        copyToOfferedDrive(arguments_);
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
    relayout();
    // Painted first as activation leaves them: a button that activation
    // switched off after its first paint would be painted twice, and flash.
    setButtonState();
    if (maximized) showCommand = SW_SHOWMAXIMIZED;
    else if (showCommand == SW_HIDE || showCommand == SW_SHOWDEFAULT) showCommand = SW_SHOWNORMAL;
    ::ShowWindow(hwnd(), showCommand);
    ::UpdateWindow(hwnd());
    shown_ = true;
    ::PostMessageW(hwnd(), WM_APP_FIRST_IDLE, 0, 0);
}

// The stored rectangle may lie on a monitor of another scale than the one the
// window was made for. Its size is kept (it was stored in that monitor's
// pixels), but the fonts, icons and controls are made for that scale before
// the window first shows, as a move between monitors would make them.
void TfrmMain::fitToPlacedScale() {
    RECT outer{};
    ::GetWindowRect(hwnd(), &outer);
    const int placedDpi = win::DpiOf(hwnd());
    const core::PlacedWindow placed = core::PlaceAtDpi(dpi(), placedDpi, outer.right - outer.left,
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

// ---------------------------------------------------------------------------
// Control access

std::wstring TfrmMain::rootText() const { return win::WindowText(editRootPath_); }

void TfrmMain::setRootText(const std::wstring& text) { ::SetWindowTextW(editRootPath_, text.c_str()); }

}  // namespace ui
