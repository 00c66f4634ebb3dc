#include "ui/settingsForm.h"

#include <commctrl.h>

#include "core/ExecutableSetting.h"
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
constexpr int ButtonBarHeight = 36;
// Shrunk by the user, the window keeps room for the label, the field with its
// button, and OK and Cancel below them.
constexpr int MinimumClientWidth = 240;
constexpr int MinimumClientHeight = DesignClientHeight;
constexpr DWORD Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr COLORREF ButtonBarColor = RGB(243, 243, 243);

// The dialog shows only a path that could be run as it stands.
bool isRunnableFile(const std::wstring& path) {
    return core::HasValidPathCharacters(path) &&
           core::NamesExistingFile(win::ReadDirectoryEntry(path), core::LinkRule::TargetMustExist);
}

}  // namespace

TfrmSettings::TfrmSettings() : layout_(DesignClientWidth, DesignClientHeight) {}

void TfrmSettings::createDialog(HWND owner) {
    registerClass(SettingsWindowClassName);
    const DWORD style = Style;
    const DWORD exStyle = ExStyle;
    dpi_ = win::DpiOf(owner);
    const auto sizeFor = [&](int dpi) {
        return win::WindowSizeForClient(DesignClientWidth, DesignClientHeight, style, exStyle, false, dpi);
    };
    const SIZE size = sizeFor(dpi_);
    createWindow(SettingsWindowClassName, L"Settings", style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                 size.cy, owner);
    dpi_ = win::CheckDpiAfterCreation(hwnd(), dpi_, sizeFor);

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

    constexpr int buttonTop = DesignClientHeight - ButtonBarHeight + (ButtonBarHeight - 25) / 2;
    constexpr int cancelLeft = DesignClientWidth - 8 - 75;
    layout_.add(label, {10, 10, 300, 17}, AnchorLeft | AnchorTop, true);
    // One edit box with its browse button at the right end: 438 wide together.
    layout_.add(editExecutable_, {8, 31, 438 - 23, 23}, AnchorLeft | AnchorTop | AnchorRight);
    layout_.add(browse, {8 + 438 - 23, 31, 23, 23}, AnchorTop | AnchorRight);
    layout_.add(ok, {cancelLeft - 8 - 75, buttonTop, 75, 25}, AnchorRight | AnchorBottom);
    layout_.add(cancel, {cancelLeft, buttonTop, 75, 25}, AnchorRight | AnchorBottom);
    barBrush_ = win::UniqueBrush(::CreateSolidBrush(ButtonBarColor));
    applyDpi(dpi_);
    win::CenterOver(self, owner ? owner : win::MainWindow());
    FormCreate();
}

void TfrmSettings::applyDpi(int dpi) {
    dpi_ = dpi;
    font_ = win::CreateUiFont(dpi);
    win::SetFontOnChildren(hwnd(), font_.get());
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    layout_.apply(client.right, client.bottom, dpi_);
}

void TfrmSettings::FormCreate() { programFilesFolder_ = win::ProgramFilesFolder(); }

void TfrmSettings::FormActivate() {
    const std::wstring stored = win::settings::ReadExecutablePath(L"");
    if (!stored.empty()) {
        if (isRunnableFile(stored)) ::SetWindowTextW(editExecutable_, stored.c_str());
        return;
    }
    const std::wstring installed(core::DefaultExecutablePath);
    if (isRunnableFile(installed)) {
        ::SetWindowTextW(editExecutable_, installed.c_str());
        win::settings::WriteExecutablePath(installed);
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
    if (auto chosen = win::ShowOpenDialog(hwnd(), options)) ::SetWindowTextW(editExecutable_, chosen->c_str());
}

void TfrmSettings::SettingsDialogButtonsClickOk() {
    win::settings::WriteExecutablePath(win::WindowText(editExecutable_));
}

void TfrmSettings::paintButtonBar(HDC dc) {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    RECT bar = client;
    bar.top = client.bottom - win::Scale(ButtonBarHeight, dpi_);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::FillRect(dc, &bar, barBrush_.get());
}

LRESULT TfrmSettings::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case SettingsIds::Ok:
            SettingsDialogButtonsClickOk();
            endModal(IDOK);
            return 0;
        case SettingsIds::Cancel:
            endModal(IDCANCEL);
            return 0;
        case SettingsIds::Browse:
            if (HIWORD(wParam) == BN_CLICKED) editExecutableButtonClick();
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        paintButtonBar(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_CTLCOLORBTN: {
        // The buttons stand on the bar; their corners show its colour.
        HWND control = reinterpret_cast<HWND>(lParam);
        const int id = ::GetDlgCtrlID(control);
        if (id == SettingsIds::Ok || id == SettingsIds::Cancel) return reinterpret_cast<LRESULT>(barBrush_.get());
        break;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            layout_.apply(client.right, client.bottom, dpi_);
            ::InvalidateRect(hwnd(), nullptr, TRUE);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        const SIZE minimum =
            win::WindowSizeForClient(MinimumClientWidth, MinimumClientHeight, Style, ExStyle, false, dpi_);
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {minimum.cx, minimum.cy};
        return 0;
    }
    case WM_DPICHANGED:
        applyDpi(HIWORD(wParam));
        win::ApplySuggestedRect(hwnd(), lParam);
        return 0;
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
