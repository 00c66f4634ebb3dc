// The about box and the program's web links.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "BuildInfo.h"
#include "shared/BrowserLog.h"
#include "support/MainWindowFixture.h"
#include "ui/aboutForm.h"
#include "win/Layout.h"
#include "win/Shell.h"

using namespace uitest;

namespace {

// Each wide character is cut to one byte, so this holds only for ASCII text.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class AboutBoxTest : public MainWindowTest {
protected:
    // Opens Help > About and runs `inside` on a second thread while the box is
    // showing; `inside` closes it. Returns whether the box came.
    bool withAboutBox(const std::function<void(HWND)>& inside) {
        HWND about = nullptr;
        // The box runs a message loop of its own, so HandlePosted below does not return while it
        // shows; whatever looks at the box and closes it has to run on another thread.
        std::thread watcher([&] {
            testshared::WaitUntil(
                [&] {
                    HWND found = ::FindWindowW(ui::AboutWindowClassName, nullptr);
                    // FindWindowW also finds a window that is created but not yet shown, so only a
                    // visible one counts. `about` is written here and read by the test's thread
                    // only after the join, so it needs no lock.
                    if (found && ::IsWindowVisible(found)) about = found;
                    return about != nullptr;
                },
                std::chrono::milliseconds(5000));
            // When no box came within five seconds, `inside` is not run, the result is false, and
            // the tests stop at ASSERT_TRUE(shown) before they look at values nobody filled in.
            if (!about) return;
            // Activation has run once the version line is filled in.
            HWND version = ::GetDlgItem(about, ui::AboutIds::Version);
            testshared::WaitUntil([&] { return ::GetWindowTextLengthW(version) != 0; },
                                  std::chrono::milliseconds(5000));
            inside(about);
        });
        ::PostMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ui::MainIds::MenuAbout, 0), 0);
        HandlePosted();
        watcher.join();
        // `inside` only posts the closing message, so the box may still exist after the join.
        // Pumping until it is gone lets the caller check the main window afterwards.
        PumpUntil([&] { return !about || !::IsWindow(about); });
        return about != nullptr;
    }

    // Posted messages from one thread keep their order, so each release follows its press and two
    // calls in a row make two whole clicks. The point (5, 5) is relative to the label itself.
    static void clickLabel(HWND label) {
        ::PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    std::wstring statusPane(int pane) const {
        // SB_GETTEXTW is given no buffer size, so 256 characters must be enough for any pane read
        // here. The zeroed buffer makes a pane without text read as an empty string.
        wchar_t buffer[256] = {};
        ::SendMessageW(control(ui::MainIds::StatusBar), SB_GETTEXTW, pane, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    TempFolder folder;
};

TEST_F(AboutBoxTest, ShowsTheVersionOfTheFirstTranslationAsTheStatusBarDoes) {
    open();
    EXPECT_EQ(statusPane(1), L"V2.5.0.7 test");
    std::wstring version, app, caption;
    LONG style = 0;
    RECT client{};
    // Everything is read while the box exists and checked after it has closed, since a destroyed
    // window has no text, style or size to ask for.
    const bool shown = withAboutBox([&](HWND about) {
        version = DialogWatcher::textOf(::GetDlgItem(about, ui::AboutIds::Version));
        app = DialogWatcher::textOf(::GetDlgItem(about, ui::AboutIds::App));
        caption = DialogWatcher::textOf(about);
        style = ::GetWindowLongW(about, GWL_STYLE);
        ::GetClientRect(about, &client);
        // Esc reaches the box through its own message loop.
        ::PostMessageW(::GetDlgItem(about, ui::AboutIds::Close), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(version, L"Version 2.5.0.7 test");
    EXPECT_EQ(app, L"Kestomar");
    EXPECT_EQ(caption, L"About");
    // Fixed frame, no title-bar buttons.
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    const int dpi = win::DpiOf(window->hwnd());
    // A client rectangle starts at (0, 0), so right and bottom are its width and height. Scaling
    // 332 by 171 with the main window's DPI keeps the check valid on displays of another density.
    EXPECT_EQ(client.right, win::Scale(332, dpi));
    EXPECT_EQ(client.bottom, win::Scale(171, dpi));
    EXPECT_TRUE(::IsWindowEnabled(window->hwnd()));  // closed, the main window is back
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(AboutBoxTest, WithoutAVersionResourceNoVersionIsRead) {
    // The file begins with MZ as a program does but holds no version data; the answer must be
    // nullopt, not an empty version.
    EXPECT_EQ(win::ReadFileVersion(folder.write(L"plain.exe", "MZ not really")), std::nullopt);
}

TEST_F(AboutBoxTest, TheCopyrightLineOpensTheProductPageOnEveryClick) {
    testshared::BrowserLog log;
    open();
    const bool shown = withAboutBox([&](HWND about) {
        HWND label = ::GetDlgItem(about, ui::AboutIds::Copyright);
        clickLabel(label);
        clickLabel(label);
        // Both page requests have to be in the log before the box is closed, so closing cannot
        // interfere with a request still under way.
        log.waitFor(2);
        ::PostMessageW(::GetDlgItem(about, ui::AboutIds::Close), BM_CLICK, 0, 0);
    });
    ASSERT_TRUE(shown);
    const std::string product = narrow(KESTOMAR_PRODUCT_PAGE_URL);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{product, product}));
}

TEST_F(AboutBoxTest, MainWindowLinksOpenTheirPagesWithoutWaiting) {
    testshared::BrowserLog log;
    open();
    using Clock = std::chrono::steady_clock;
    // Gives the milliseconds one action takes to return. The steady clock is not moved by changes
    // to the system time.
    auto timed = [](const std::function<void()>& action) {
        const auto start = Clock::now();
        action();
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    // Help > Documentation, then F1 through the program's own accelerators.
    EXPECT_LT(timed([&] { command(ui::MainIds::MenuDocumentation); }), 2000);
    EXPECT_LT(timed([&] {
                  // The key message is built by hand and handed straight to PumpMessage with the
                  // window's accelerators, so the test needs neither the keyboard focus nor a real
                  // key press.
                  MSG msg{window->hwnd(), WM_KEYDOWN, VK_F1, 0, 0, {}};
                  win::PumpMessage(msg, window->hwnd(), window->hwnd(), window->accelerators());
              }),
              2000);
    // A click on the copyright pane of the status bar.
    HWND status = control(ui::MainIds::StatusBar);
    // The rectangle of pane 0 comes in the status bar's own coordinates, which mouse messages also
    // use; five pixels in from its corner is a point inside the pane.
    RECT pane{};
    ::SendMessageW(status, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane));
    const LPARAM at = MAKELPARAM(pane.left + 5, pane.top + 5);
    ::SendMessageW(status, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(status, WM_LBUTTONUP, 0, at);
    // Each request runs on its own, so they may arrive in any order.
    auto opened = log.waitFor(3);
    // Sorting makes the order of arrival irrelevant, but the expected list must then be in sorted
    // order too: the home page link has to compare before the documentation link, which comes
    // twice, once from the menu and once from F1.
    std::sort(opened.begin(), opened.end());
    const std::string documentation = narrow(KESTOMAR_DOCUMENTATION_URL);
    EXPECT_EQ(opened, (std::vector<std::string>{narrow(KESTOMAR_MAKER_HOME_URL), documentation, documentation}));
}

}  // namespace
