/*
 * Shows one offer as a small popup in the corner of the work area and reports the answer. show()
 * keeps the callback, creates the frame, places it and shows it without taking the focus. The
 * buttons, a double click in the list and the close box all lead to answer(), which hides the
 * window and calls the callback at most once. Destroying the window is left to its owner.
 */
#include "ui/CopyOfferWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "ui/ControlIds.h"
#include "win/Controls.h"

namespace ui {
namespace {

constexpr int DesignWidth = 340;
constexpr int TextHeight = 48;
constexpr int ListHeight = 72;
constexpr DWORD OfferStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Never activated, not in the taskbar, above the windows the user works in.
constexpr DWORD OfferExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_CONTROLPARENT;

}  // namespace

// Without `acceptText` there is a lone "Close" button and nothing can be accepted; with `projects`
// empty there is no list.
CopyOfferWindow::CopyOfferWindow(std::wstring text, std::vector<std::wstring> projects,
                                 std::optional<std::wstring> acceptText)
    : text_(std::move(text)), projects_(std::move(projects)), acceptText_(std::move(acceptText)) {}

win::Frame CopyOfferWindow::frame() const {
    // Has to add up to what createControls() lays out: 8 + 48 = 56 above the button bar, or 56 +
    // 72 + 6 = 134 with a list.
    const int height = 8 + TextHeight + (projects_.empty() ? 0 : ListHeight + 6) + win::ButtonBarHeight;
    return {CopyOfferWindowClassName, L"Kestomar", OfferStyle, OfferExStyle, {DesignWidth, height}};
}

void CopyOfferWindow::createControls() {
    using win::CreateControl;
    HWND self = hwnd();
    HWND text = CreateControl(self, WC_STATICW, text_.c_str(), SS_LEFT | SS_NOPREFIX, OfferIds::Text);
    int top = 8;
    layout().add(text, {10, top, DesignWidth - 20, TextHeight}, win::AnchorAll);
    top += TextHeight;
    if (!projects_.empty()) {
        // LBS_NOTIFY makes the list report the double click onCommand() waits for. LBS_SORT must
        // stay out: a line's position is reported as the index of its project.
        list_ = CreateControl(self, WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                              OfferIds::Projects, WS_EX_CLIENTEDGE);
        for (const std::wstring& line : projects_)
            ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessageW(list_, LB_SETCURSEL, 0, 0);
        layout().add(list_, {10, top, DesignWidth - 20, ListHeight}, win::AnchorAll);
        top += ListHeight + 6;
    }
    constexpr int Width = 90;
    const win::DesignRect closePlace = win::ButtonBarButton(top, DesignWidth - win::ButtonBarSpacing, Width);
    HWND decline = CreateControl(self, WC_BUTTONW, acceptText_ ? L"Not Now" : L"Close", WS_TABSTOP | BS_PUSHBUTTON,
                                 OfferIds::Decline);
    layout().add(decline, closePlace, win::AnchorRight | win::AnchorBottom);
    if (acceptText_) {
        accept_ = CreateControl(self, WC_BUTTONW, acceptText_->c_str(), WS_TABSTOP | BS_PUSHBUTTON, OfferIds::Accept);
        layout().add(accept_, win::ButtonLeftOf(closePlace, Width), win::AnchorRight | win::AnchorBottom);
    }
}

void CopyOfferWindow::show(std::function<void(std::optional<std::size_t>)> answered, int stacked) {
    answered_ = std::move(answered);
    createFrame(nullptr);
    placeAtCorner(stacked);
    ::ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
}

void CopyOfferWindow::placeAtCorner(int stacked) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT own{};
    ::GetWindowRect(hwnd(), &own);
    const int margin = win::Scale(12, dpi());
    const int height = own.bottom - own.top;
    // With the work area's bottom at 1040, a height of 200 and a margin of 12, the first offer's
    // top is 828 and the second's 616. A tall stack stops at the work area's top edge, where
    // further offers overlap.
    const int top = std::max<int>(work.top, work.bottom - (height + margin) * (stacked + 1));
    ::SetWindowPos(hwnd(), HWND_TOPMOST, work.right - (own.right - own.left) - margin, top, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
}

void CopyOfferWindow::onCommand(int id, int notification, HWND) {
    if (id == OfferIds::Accept && notification == BN_CLICKED) {
        // Without a list there is one thing to accept, index 0. LB_GETCURSEL gives -1 when no line
        // is selected, and the window then stays open.
        const LRESULT picked = list_ ? ::SendMessageW(list_, LB_GETCURSEL, 0, 0) : 0;
        if (picked >= 0) answer(static_cast<std::size_t>(picked));
    } else if (id == OfferIds::Projects && notification == LBN_DBLCLK && accept_) {
        onCommand(OfferIds::Accept, BN_CLICKED, accept_);
    } else if ((id == OfferIds::Decline && notification == BN_CLICKED) || id == IDCANCEL) {
        answer(std::nullopt);
    }
}

LRESULT CopyOfferWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The close box declines; the window goes when its owner has taken the answer.
    if (message == WM_CLOSE) {
        answer(std::nullopt);
        return 0;
    }
    // Clicked, it still leaves the keyboard where it was.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return FramedWindow::handleMessage(message, wParam, lParam);
}

void CopyOfferWindow::answer(std::optional<std::size_t> picked) {
    ::ShowWindow(hwnd(), SW_HIDE);
    // The callback is taken out before it is called, so a second answer, such as a close after a
    // click, finds none and reports nothing.
    if (auto answered = std::exchange(answered_, nullptr)) answered(picked);
}

}  // namespace ui
