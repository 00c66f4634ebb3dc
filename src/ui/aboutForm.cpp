#include "ui/aboutForm.h"

#include <commctrl.h>

#include "BuildInfo.h"
#include "ui/ProductTexts.h"
#include "win/Controls.h"
#include "win/Shell.h"

namespace ui {
namespace {

constexpr int DesignClientWidth = 332;
constexpr int DesignClientHeight = 171;
constexpr int ButtonBarTop = 135;
constexpr int ButtonBarHeight = 36;

// A fixed dialog frame with a caption but no title-bar buttons.
constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

constexpr const wchar_t* CreditText = L"Written by the Kestomar team at Quorvane";

}  // namespace

TfrmAbout::TfrmAbout() : layout_(DesignClientWidth, DesignClientHeight) {}

void TfrmAbout::createDialog(HWND owner) {
    registerClass(AboutWindowClassName);
    dpi_ = win::DpiOf(owner);
    const auto sizeFor = [](int dpi) {
        return win::WindowSizeForClient(DesignClientWidth, DesignClientHeight, Style, ExStyle, false, dpi);
    };
    const SIZE size = sizeFor(dpi_);
    createWindow(AboutWindowClassName, L"About", Style, ExStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy,
                 owner);
    dpi_ = win::CheckDpiAfterCreation(hwnd(), dpi_, sizeFor);
    HWND self = hwnd();
    using win::CreateControl;
    LabelAboutApp_ = CreateControl(self, WC_STATICW, L"Kestomar", SS_CENTER | SS_NOPREFIX, AboutIds::App);
    LabelAboutVersion_ = CreateControl(self, WC_STATICW, L"", SS_CENTER | SS_NOPREFIX, AboutIds::Version);
    LabelAboutName_ = CreateControl(self, WC_STATICW, CreditText, SS_CENTER | SS_NOPREFIX, AboutIds::Name);
    LabelAboutCopyright_ =
        CreateControl(self, WC_STATICW, CopyrightText, SS_CENTER | SS_NOPREFIX | SS_NOTIFY, AboutIds::Copyright);
    btnClose_ = CreateControl(self, WC_BUTTONW, L"&Close", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, AboutIds::Close);

    constexpr int buttonTop = ButtonBarTop + (ButtonBarHeight - 25) / 2;
    layout_.add(LabelAboutApp_, {10, 15, 315, 21}, win::AnchorTopLeft);
    layout_.add(LabelAboutVersion_, {10, 50, 311, 15}, win::AnchorTopLeft);
    layout_.add(LabelAboutName_, {10, 80, 311, 20}, win::AnchorTopLeft);
    layout_.add(LabelAboutCopyright_, {9, 110, 311, 20}, win::AnchorTopLeft);
    layout_.add(btnClose_, {DesignClientWidth - 8 - 75, buttonTop, 75, 25}, win::AnchorTopLeft);
    applyDpi(dpi_);
    win::CenterOver(self, owner);
}

void TfrmAbout::applyDpi(int dpi) {
    dpi_ = dpi;
    font_ = win::CreateUiFont(dpi);
    titleFont_ = win::CreateUiFont(dpi, 12, true);
    win::SetFontOnChildren(hwnd(), font_.get());
    win::SetFont(LabelAboutApp_, titleFont_.get());
    layout_.apply(win::Scale(DesignClientWidth, dpi), win::Scale(DesignClientHeight, dpi), dpi);
}

void TfrmAbout::FormActivate() { ::SetWindowTextW(LabelAboutVersion_, FileVersionString.c_str()); }

void TfrmAbout::LabelAboutCopyrightClick() { win::OpenWebAddress(KESTOMAR_PRODUCT_PAGE_URL); }

LRESULT TfrmAbout::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == AboutIds::Close) {
            endModal(IDCANCEL);
        } else if (LOWORD(wParam) == AboutIds::Copyright && HIWORD(wParam) == STN_CLICKED) {
            LabelAboutCopyrightClick();
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == LabelAboutCopyright_) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == LabelAboutCopyright_) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    case WM_DPICHANGED:
        applyDpi(HIWORD(wParam));
        win::ApplySuggestedRect(hwnd(), lParam);
        return 0;
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
