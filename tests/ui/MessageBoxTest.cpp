// The question box and the application's error box, as the user meets them.
#include <windows.h>

#include <functional>
#include <stdexcept>

#include "support/MainWindowFixture.h"
#include "win/ErrorBox.h"
#include "win/MessageBoxes.h"
#include "win/Window.h"

using namespace uitest;

namespace {

// The keys are posted, not sent, so that they pass through the box's own message loop, which turns
// Enter and Esc into button commands; a sent message would go straight to the control. The last
// argument is the key data: a repeat count of 1, and for the release also the two top bits, which
// say that the key was down and is now going up.
void postKey(HWND control, WPARAM key) {
    ::PostMessageW(control, WM_KEYDOWN, key, 1);
    ::PostMessageW(control, WM_KEYUP, key, 0xC0000001);
}

// The defaults are the opposite of what the test expects, hasCancel included, so a look that was
// never taken fails instead of passing by chance.
struct BoxLook {
    std::wstring caption, text, yes, no;
    bool yesIsDefault = false, hasIcon = false, closeBoxEnabled = false, hasCancel = true;
};

// Must run while the box is still open, so the handler takes the look before it gives its answer.
BoxLook lookOf(HWND box) {
    BoxLook look;
    look.caption = DialogWatcher::textOf(box);
    // 0xFFFF is the control ID that a message box gives its text.
    look.text = DialogWatcher::textOf(::GetDlgItem(box, 0xFFFF));
    look.yes = DialogWatcher::textOf(::GetDlgItem(box, IDYES));
    look.no = DialogWatcher::textOf(::GetDlgItem(box, IDNO));
    look.yesIsDefault = (::GetWindowLongPtrW(::GetDlgItem(box, IDYES), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    look.hasCancel = ::GetDlgItem(box, IDCANCEL) != nullptr;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            // The icon's control is not looked up by ID: each child is asked for an icon, and one
            // that has none answers zero.
            if (::SendMessageW(child, STM_GETICON, 0, 0)) reinterpret_cast<BoxLook*>(data)->hasIcon = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&look));
    const UINT state = ::GetMenuState(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState returns -1 when the menu has no such item; a missing close item counts as
    // disabled, just like a grayed one.
    look.closeBoxEnabled = state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    return look;
}

TEST_F(MainWindowTest, TheQuestionAnswersYesOnlyForYes) {
    open();
    // The first three ways must give true and the last three false. For Alt+Y, 1 << 29 sets the
    // bit that says Alt is held down, as a real Alt key press would.
    struct Case {
        const char* how;
        std::function<void(HWND box)> answer;
        bool result;
    } cases[] = {
        {"Enter", [](HWND box) { postKey(::GetDlgItem(box, IDYES), VK_RETURN); }, true},
        {"Yes", [](HWND box) { DialogWatcher::click(box, IDYES); }, true},
        {"Alt+Y", [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDYES), WM_SYSCHAR, L'y', 1 << 29); }, true},
        {"No", [](HWND box) { DialogWatcher::click(box, IDNO); }, false},
        {"Esc", [](HWND box) { postKey(::GetDlgItem(box, IDYES), VK_ESCAPE); }, false},
        {"close box", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
    };
    for (const Case& c : cases) {
        BoxLook look;
        // The handler refers to look and c by reference. waitForAnswers below lets it finish
        // before either goes out of scope or is read.
        dialogs.then([&](HWND box) {
            look = lookOf(box);
            c.answer(box);
        });
        // Returns only once the box has been answered, which is why the handler is queued first.
        const bool answer = win::ConfirmYesNo(L"Confirmation", L"Save changes?");
        HandlePosted();
        dialogs.waitForAnswers();
        EXPECT_EQ(answer, c.result) << c.how;
        EXPECT_EQ(look.caption, L"Confirmation") << c.how;
        EXPECT_EQ(look.text, L"Save changes?") << c.how;
        EXPECT_EQ(look.yes, L"&Yes") << c.how;
        EXPECT_EQ(look.no, L"&No") << c.how;
        EXPECT_TRUE(look.yesIsDefault) << c.how;
        EXPECT_TRUE(look.hasIcon) << c.how;
        EXPECT_FALSE(look.hasCancel) << c.how;
        EXPECT_TRUE(look.closeBoxEnabled) << c.how;
    }
}

// On Windows a Yes/No box ignores Esc and cannot be closed; Wine closes it on
// both, so what the box makes of them is shown here on the messages themselves.
TEST(YesNoButtonFor, EscAndTheCloseBoxStandForNo) {
    // An empty button means that the message does not stand for an answer by itself. Esc reaches a
    // dialog as a command with IDCANCEL, although this box has no Cancel button, and that command
    // is what has to be turned into IDNO.
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        std::optional<int> button;
    } cases[] = {
        {"Esc", WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), IDNO},
        {"close box, Alt+F4", WM_CLOSE, 0, IDNO},
        {"Yes", WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), std::nullopt},
        {"No", WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), std::nullopt},
        {"Enter on Yes", WM_COMMAND, MAKEWPARAM(IDOK, 0), std::nullopt},
        {"system command", WM_SYSCOMMAND, SC_CLOSE, std::nullopt},  // becomes WM_CLOSE
        {"a key", WM_KEYDOWN, VK_ESCAPE, std::nullopt},             // becomes IDCANCEL
    };
    for (const Case& c : cases) EXPECT_EQ(win::YesNoButtonFor(c.message, c.wParam), c.button) << c.what;
}

// A window of the program whose handler fails.
class FailingWindow : public win::Window {
public:
    // From the WM_APP range, which Windows leaves to applications, so no system message can set
    // off the failure by accident.
    static constexpr UINT WM_FAIL = WM_APP + 7;
    FailingWindow(int x, int y) {
        registerClass(L"Kestomar.Test.Failing");
        createWindow(L"Kestomar.Test.Failing", L"Failing", WS_OVERLAPPEDWINDOW, 0, x, y, 300, 200, nullptr);
        ::ShowWindow(hwnd(), SW_SHOW);
        ::SetForegroundWindow(hwnd());
        ::SetActiveWindow(hwnd());
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The exception leaves through the base class's message handling; the test expects it to
        // end there as an error box and not to reach the caller of SendMessage.
        if (message == WM_FAIL) throw std::runtime_error("It failed");
        return Window::handleMessage(message, wParam, lParam);
    }
};

TEST_F(MainWindowTest, TheErrorBoxComesOverTheWindowThatFailed) {
    open();
    MONITORINFO info{sizeof(info)};
    ::GetMonitorInfoW(::MonitorFromWindow(window->hwnd(), MONITOR_DEFAULTTOPRIMARY), &info);
    ::SetWindowPos(window->hwnd(), nullptr, info.rcWork.left + 20, info.rcWork.top + 20, 640, 480, SWP_NOZORDER);
    // The first place tests the centering, the second the limit: at 250 left of the work area and
    // 300 wide, the window has its center 100 outside it, and at 180 above and 200 high, 80
    // outside. The box must then start at the work area's edge.
    struct Case {
        const char* where;
        int x, y;
    } cases[] = {
        {"right of the main window", info.rcWork.left + 700, info.rcWork.top + 300},
        {"off the top-left corner", info.rcWork.left - 250, info.rcWork.top - 180},
    };
    for (const Case& c : cases) {
        // Lives for one pass only, so the second case does not find the first window still open.
        FailingWindow failing(c.x, c.y);
        HandlePosted();
        RECT box{};
        std::wstring caption;
        dialogs.then([&](HWND dialog) {
            ::GetWindowRect(dialog, &box);
            caption = DialogWatcher::textOf(dialog);
            DialogWatcher::click(dialog, IDOK);
        });
        ::SendMessageW(failing.hwnd(), FailingWindow::WM_FAIL, 0, 0);
        HandlePosted();
        dialogs.waitForAnswers();
        EXPECT_EQ(caption, L"Veltrane") << c.where;
        RECT over{};
        ::GetWindowRect(failing.hwnd(), &over);
        // Worked out from the sizes measured on screen, because the box's size depends on its text
        // and font. The maximum keeps the expected corner inside the work area on the left, and
        // the next line does the same at the top.
        const int expectedX = std::max<int>((over.left + over.right) / 2 - (box.right - box.left) / 2, info.rcWork.left);
        const int expectedY = std::max<int>((over.top + over.bottom) / 2 - (box.bottom - box.top) / 2, info.rcWork.top);
        EXPECT_NEAR(box.left, expectedX, 2) << c.where;
        EXPECT_NEAR(box.top, expectedY, 2) << c.where;
    }
}

// A window of the program whose painting fails.
class FailingPaintWindow : public win::Window {
public:
    FailingPaintWindow() {
        registerClass(L"Kestomar.Test.FailingPaint");
        createWindow(L"Kestomar.Test.FailingPaint", L"Failing paint", WS_OVERLAPPEDWINDOW, 0, 40, 40, 300, 200,
                     nullptr);
        ::ShowWindow(hwnd(), SW_SHOW);
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Thrown before the base class sees the message, so nothing in this handler has validated
        // the window. Windows repeats WM_PAINT for as long as an area stays invalid, which is how
        // one failure could turn into a stream of boxes.
        if (message == WM_PAINT) throw std::runtime_error("It failed to paint");
        return Window::handleMessage(message, wParam, lParam);
    }
};

// No main window is opened here: the failing window is the only one the test creates.
TEST_F(MainWindowTest, AnErrorWhilePaintingIsShownOnceThePaintHasReturned) {
    FailingPaintWindow failing;
    ::InvalidateRect(failing.hwnd(), nullptr, TRUE);
    ::UpdateWindow(failing.hwnd());  // the paint, sent and returned
    EXPECT_TRUE(dialogs.seen().empty()) << "the box opened from inside the paint";
    // The box is expected only now that messages are pumped again, and the wait gives up after 3
    // seconds.
    PumpUntil([&] { return !dialogs.seen().empty(); }, 3000);
    // The thrown text has no full stop and the box adds one, unlike the message ending in a
    // quotation mark in the test of wrongly typed values.
    EXPECT_EQ(dialogs.seenTexts(), std::vector<std::wstring>{L"It failed to paint."});
    // The paint is not asked for again and again: one box for one failure.
    ::UpdateWindow(failing.hwnd());
    EXPECT_TRUE(NothingHappensWithin(50, [&] { return dialogs.seen().size() != 1; })) << "a second box";
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

}  // namespace
