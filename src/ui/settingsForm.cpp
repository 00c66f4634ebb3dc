/*
 * Shows a small resizable dialog that edits one stored path, the executable used for copying.
 * Creation builds the controls and looks up the program files folder; activation fills the edit
 * field from the settings, and the browse button can replace its text. The field is the working
 * copy: OK writes its text to the settings before the dialog ends, while Cancel ends it without
 * that write. The strip behind OK and Cancel is painted by hand, with one brush shared by the
 * background and those two buttons.
 */
#include "ui/settingsForm.h"

#include <commctrl.h>

#include "core/ExecutableSetting.h"
#include "core/FolderPaths.h"
#include "ui/ExecutableSettingCheck.h"
#include "win/Controls.h"
#include "win/FileDialogs.h"
#include "win/FileSystem.h"
#include "win/MessageBoxes.h"
#include "win/Settings.h"
#include "win/Shell.h"

namespace ui {
namespace {

constexpr int DesignClientWidth = 464;
constexpr int DesignClientHeight = 111;
// Shrunk by the user, the window keeps room for the label, the field with its
// button, and OK and Cancel below them.
constexpr int MinimumClientWidth = 240;
// Equal to the opening height, so the window can be made taller or narrower than it opens, but not
// lower.
constexpr int MinimumClientHeight = DesignClientHeight;
constexpr COLORREF ButtonBarColor = RGB(243, 243, 243);

// The dialog shows only a path that could be run as it stands.
bool isRunnableFile(const std::wstring& path) {
    // The character check comes first, so a malformed path never reaches the file system.
    return core::HasValidPathCharacters(path) &&
           core::NamesExistingFile(win::ReadDirectoryEntry(path), core::LinkRule::TargetMustExist);
}

}  // namespace

win::Frame TfrmSettings::frame() const {
    return {SettingsWindowClassName, L"Settings", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,  // class, caption, style
            WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
            {DesignClientWidth, DesignClientHeight},  // opening size
            win::DesignSize{MinimumClientWidth, MinimumClientHeight}};
}

void TfrmSettings::createControls() {
    using win::AnchorBottom;
    using win::AnchorLeft;
    using win::AnchorRight;
    using win::AnchorTop;
    using win::CreateControl;
    HWND self = hwnd();
    HWND label = CreateControl(self, WC_STATICW, L"TeraCopy Executable", SS_LEFT, SettingsIds::ExecutableLabel);
    editExecutable_ = CreateControl(self, WC_EDITW, L"", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, SettingsIds::Executable,
                                    WS_EX_CLIENTEDGE);
    HWND browse = CreateControl(self, WC_BUTTONW, L"...", WS_TABSTOP | BS_PUSHBUTTON, SettingsIds::Browse);
    HWND ok = CreateControl(self, WC_BUTTONW, L"OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, SettingsIds::Ok);
    HWND cancel = CreateControl(self, WC_BUTTONW, L"Cancel", WS_TABSTOP, SettingsIds::Cancel);

    constexpr win::DesignRect cancelPlace = win::ButtonBarButton(
        DesignClientHeight - win::ButtonBarHeight, DesignClientWidth - win::ButtonBarSpacing);
    win::AnchorLayout& places = layout();
    places.add(label, {10, 10, 300, 17}, AnchorLeft | AnchorTop, true);
    // One edit box with its browse button at the right end: 438 wide together.
    places.add(editExecutable_, {8, 31, 438 - 23, 23}, AnchorLeft | AnchorTop | AnchorRight);
    // In design units the button starts at 8 + 438 - 23 = 423, exactly where the edit field ends,
    // and its right edge is 446. Anchored right without left, it keeps its width while the field
    // stretches.
    places.add(browse, {8 + 438 - 23, 31, 23, 23}, AnchorTop | AnchorRight);
    places.add(ok, win::ButtonLeftOf(cancelPlace), AnchorRight | AnchorBottom);
    places.add(cancel, cancelPlace, AnchorRight | AnchorBottom);
    // Kept as a member because WM_CTLCOLORBTN hands this brush to the system, which uses it after
    // the handler returns and does not free it.
    barBrush_ = win::UniqueBrush(::CreateSolidBrush(ButtonBarColor));
}

HWND TfrmSettings::centerOver(HWND owner) const { return owner ? owner : win::MainWindow(); }

// The bar is painted below the buttons: a new size paints it afresh.
void TfrmSettings::layoutControls() {
    // The base class runs first; the TRUE below then requests an erase, which arrives as
    // WM_ERASEBKGND and leads to paintButtonBar.
    Dialog::layoutControls();
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void TfrmSettings::FormCreate() { programFilesFolder_ = win::ProgramFilesFolder(); }

// A stored path that fails isRunnableFile is not shown; the field then keeps the text it had.
void TfrmSettings::FormActivate() {
    const std::wstring stored = win::settings::ReadExecutablePath(L"");
    if (StoreInstalledToolIfNoneStored(stored)) {
        ::SetWindowTextW(editExecutable_, core::DefaultExecutablePath);
    } else if (!stored.empty() && isRunnableFile(stored)) {
        ::SetWindowTextW(editExecutable_, stored.c_str());
    }
}

void TfrmSettings::editExecutableButtonClick() {
    win::FileDialogOptions options;
    options.title = L"Select Teracopy Executable";  // established caption, "Teracopy" on purpose
    options.okLabel = L"Select";
    options.filterName = L"Executables";
    options.filterMask = L"*.exe";
    options.initialFolderOverride = programFilesFolder_;
    options.addOptions = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;
    // Without a choice the field stays as it is; a choice reaches the settings when OK is clicked.
    if (auto chosen = win::ShowOpenDialog(hwnd(), options)) ::SetWindowTextW(editExecutable_, chosen->c_str());
}

void TfrmSettings::SettingsDialogButtonsClickOk() {
    win::settings::WriteExecutablePath(win::WindowText(editExecutable_));
}

void TfrmSettings::paintButtonBar(HDC dc) {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    RECT bar = client;
    // The client rectangle is in pixels but the bar height is a design measure, so it is scaled to
    // the window's DPI first.
    bar.top = client.bottom - win::Scale(win::ButtonBarHeight, dpi());
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::FillRect(dc, &bar, barBrush_.get());
}

// Notifications from the edit field arrive here too; its id matches no case, so they are ignored.
void TfrmSettings::onCommand(int id, int /*notification*/, HWND /*control*/) {
    switch (id) {
    case SettingsIds::Ok:
        SettingsDialogButtonsClickOk();
        endModal(IDOK);
        return;
    case SettingsIds::Cancel:
        endModal(IDCANCEL);
        return;
    case SettingsIds::Browse: editExecutableButtonClick(); return;
    }
}

LRESULT TfrmSettings::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        paintButtonBar(reinterpret_cast<HDC>(wParam));
        // Nonzero tells Windows the background is done, so it does not erase again over the bar.
        return 1;
    case WM_CTLCOLORBTN: {
        // The buttons stand on the bar; their corners show its color.
        HWND control = reinterpret_cast<HWND>(lParam);
        const int id = ::GetDlgCtrlID(control);
        if (id == SettingsIds::Ok || id == SettingsIds::Cancel) return reinterpret_cast<LRESULT>(barBrush_.get());
        // Other buttons, such as the browse button, stand outside the bar and get the base class's
        // answer.
        break;
    }
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
