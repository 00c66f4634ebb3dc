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
// Leaves the lowest 36 of the 171 design units to the Close button's bar.
constexpr int ButtonBarTop = 135;

constexpr const wchar_t* CreditText = L"Written by the Kestomar team at Quorvane";

}  // namespace

win::Frame TfrmAbout::frame() const {
    // A fixed dialog frame with a caption but no title-bar buttons.
    return {AboutWindowClassName, L"About", WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN,  // class, caption, style
            WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
            {DesignClientWidth, DesignClientHeight}};
}

void TfrmAbout::createControls() {
    HWND self = hwnd();
    using win::CreateControl;
    LabelAboutApp_ = CreateControl(self, WC_STATICW, L"Kestomar", SS_CENTER | SS_NOPREFIX, AboutIds::App);
    LabelAboutVersion_ = CreateControl(self, WC_STATICW, L"", SS_CENTER | SS_NOPREFIX, AboutIds::Version);
    LabelAboutName_ = CreateControl(self, WC_STATICW, CreditText, SS_CENTER | SS_NOPREFIX, AboutIds::Name);
    // Without SS_NOTIFY a static control sends no STN_CLICKED and lets the pointer through to the
    // dialog, so neither the click nor the WM_SETCURSOR test in handleMessage would find this
    // label.
    LabelAboutCopyright_ =
        CreateControl(self, WC_STATICW, CopyrightText, SS_CENTER | SS_NOPREFIX | SS_NOTIFY, AboutIds::Copyright);
    btnClose_ = CreateControl(self, WC_BUTTONW, L"&Close", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, AboutIds::Close);

    win::AnchorLayout& places = layout();
    places.add(LabelAboutApp_, {10, 15, 315, 21}, win::AnchorTopLeft);
    places.add(LabelAboutVersion_, {10, 50, 311, 15}, win::AnchorTopLeft);
    places.add(LabelAboutName_, {10, 80, 311, 20}, win::AnchorTopLeft);
    places.add(LabelAboutCopyright_, {9, 110, 311, 20}, win::AnchorTopLeft);
    places.add(btnClose_, win::ButtonBarButton(ButtonBarTop, DesignClientWidth - win::ButtonBarSpacing),
               win::AnchorTopLeft);
}

void TfrmAbout::onDpiChanged(int dpi) {
    // A control does not own the font it is given, so the member keeps the handle alive while the
    // label draws with it.
    titleFont_ = win::CreateUiFont(dpi, 12, true);
    win::SetFont(LabelAboutApp_, titleFont_.get());
}

// Fills the label that createControls left empty; the caller must have set the string by now.
void TfrmAbout::FormActivate() { ::SetWindowTextW(LabelAboutVersion_, FileVersionString.c_str()); }

void TfrmAbout::LabelAboutCopyrightClick() { win::OpenWebAddress(KESTOMAR_PRODUCT_PAGE_URL); }

void TfrmAbout::onCommand(int id, int notification, HWND /*control*/) {
    if (id == AboutIds::Close) {
        endModal(IDCANCEL);
    } else if (id == AboutIds::Copyright && notification == STN_CLICKED) {
        LabelAboutCopyrightClick();
    }
}

LRESULT TfrmAbout::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Here lParam is the control about to be painted and wParam its device context; the result is
    // the brush for its background.
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == LabelAboutCopyright_)
            return win::ControlColors(wParam, COLOR_HIGHLIGHT, COLOR_BTNFACE);
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == LabelAboutCopyright_) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            // TRUE ends the handling. Passed on, the message would let the default handling set
            // the pointer back to the arrow.
            return TRUE;
        }
        break;
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
