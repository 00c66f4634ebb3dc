#include "ui/processingForm.h"

#include <commctrl.h>

#include "win/CopyRunSystem.h"
#include "win/DialogKeys.h"
#include "win/Launcher.h"
#include "win/Layout.h"
#include "win/Registry.h"

namespace ui {
namespace {

constexpr int DesignWidth = 640;  // the outer size, also the smallest
constexpr int DesignHeight = 480;
constexpr int ButtonBarHeight = 36;

// The run reads each setting when it needs it, with the run's own defaults.
class RegistryCopySettings final : public core::CopyRunSettings {
public:
    std::wstring targetDrive() override { return read(core::CopySetting::TargetDrive, L""); }
    std::wstring executablePath() override {
        return read(core::CopySetting::ExecutablePath, core::DefaultExecutablePath);
    }
    std::wstring operation() override { return read(core::CopySetting::OperationStr, core::DefaultOperation); }
    std::wstring processing() override {
        return read(core::CopySetting::ProcessingStr, core::DefaultProcessing);
    }
    bool closeTeraCopy() override {
        return win::ReadRegBool(HKEY_CURRENT_USER, win::SettingsKey, core::CopySetting::CloseTeraCopy, false);
    }

private:
    static std::wstring read(const wchar_t* name, const wchar_t* fallback) {
        return win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, name, fallback);
    }
};

}  // namespace

TfrmProcessing::TfrmProcessing() { FormCreate(); }

void TfrmProcessing::FormCreate() { SourceSubdirectoryList.clear(); }

void TfrmProcessing::FormClose() { SourceSubdirectoryList.clear(); }

void TfrmProcessing::createDialog(HWND owner) {
    registerClass(ProcessingWindowClassName);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    dpi_ = win::DpiOf(owner);
    createWindow(ProcessingWindowClassName, L"Copying...", style, exStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                 win::Scale(DesignWidth, dpi_), win::Scale(DesignHeight, dpi_), owner);
    dpi_ = win::DpiOf(hwnd());
    ::SetWindowPos(hwnd(), nullptr, 0, 0, win::Scale(DesignWidth, dpi_), win::Scale(DesignHeight, dpi_),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    memoOutput_ = win::CreateControl(hwnd(), WC_EDITW, L"",
                                     WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                         ES_AUTOHSCROLL | ES_WANTRETURN,
                                     ProcessingIds::Output, WS_EX_CLIENTEDGE);
    // The log may outgrow the edit control's default limit of 32K characters.
    ::SendMessageW(memoOutput_, EM_SETLIMITTEXT, 0, 0);
    win::LetDialogKeysLeave(memoOutput_);
    btnClose_ = win::CreateControl(hwnd(), WC_BUTTONW, L"&Close", WS_TABSTOP | WS_GROUP | WS_DISABLED, ProcessingIds::Close);
    font_ = win::CreateUiFont(dpi_);
    win::SetFont(memoOutput_, font_.get());
    win::SetFont(btnClose_, font_.get());
    layout();
    win::CenterOver(hwnd(), owner);
}

void TfrmProcessing::layout() {
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    const int bar = win::Scale(ButtonBarHeight, dpi_);
    const int buttonWidth = win::Scale(75, dpi_);
    const int buttonHeight = win::Scale(25, dpi_);
    const int gap = win::Scale(8, dpi_);
    const int memoHeight = client.bottom - bar > 0 ? client.bottom - bar : 0;
    ::MoveWindow(memoOutput_, 0, 0, client.right, memoHeight, TRUE);
    ::MoveWindow(btnClose_, client.right - gap - buttonWidth, memoHeight + (bar - buttonHeight) / 2, buttonWidth,
                 buttonHeight, TRUE);
}

void TfrmProcessing::Output(const std::wstring& line) {
    // Each entry is a line of its own, added at the end.
    const std::wstring text = line + L"\r\n";
    const LRESULT length = ::SendMessageW(memoOutput_, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(memoOutput_, EM_SETSEL, static_cast<WPARAM>(length), length);
    ::SendMessageW(memoOutput_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TfrmProcessing::ErrorOutput(const std::wstring& msg) { Output(core::FormatErrorLine(msg)); }

void TfrmProcessing::WarnOutput(const std::wstring& msg) { Output(core::FormatWarningLine(msg)); }

void TfrmProcessing::FormActivate() {
    // Close becomes available when the run ends, also when it ends on an error.
    struct EnableCloseAtEnd {
        HWND button;
        ~EnableCloseAtEnd() { ::EnableWindow(button, TRUE); }
    } enableClose{btnClose_};

    RegistryCopySettings settings;
    win::WindowsCopyRunSystem system;
    win::ShellLauncher ownLauncher;
    core::PerformCopyRun({RootPath, SourceSubdirectoryList, TemporaryFilePath}, settings, system,
                         RzLauncher ? *RzLauncher : static_cast<core::ProgramLauncher&>(ownLauncher), *this);
}

void TfrmProcessing::ProcessingDialogButtonsClickCancel() {
    if (!::IsWindowEnabled(btnClose_)) return;
    FormClose();
    endModal(IDCANCEL);
}

LRESULT TfrmProcessing::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ProcessingIds::Close) ProcessingDialogButtonsClickCancel();
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) layout();
        return 0;
    case WM_DPICHANGED:
        dpi_ = HIWORD(wParam);
        font_ = win::CreateUiFont(dpi_);
        win::SetFont(memoOutput_, font_.get());
        win::SetFont(btnClose_, font_.get());
        win::ApplySuggestedRect(hwnd(), lParam);  // lays the window out again
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {win::Scale(DesignWidth, dpi_), win::Scale(DesignHeight, dpi_)};
        return 0;
    }
    case WM_CLOSE:
        FormClose();
        endModal(IDCANCEL);
        return 0;
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
