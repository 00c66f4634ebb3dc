// The keyboard in every window: Tab, Shift+Tab and the arrows move the focus,
// the default button is drawn as such whenever no other button has the focus,
// Enter and Esc do what the window says.
#include <windows.h>

#include <functional>

#include "support/MainWindowFixture.h"
#include "support/WindowIdle.h"
#include "support/WindowScript.h"
#include "ui/aboutForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"
#include "win/Dialog.h"

using namespace uitest;
namespace Main = ui::MainIds;

namespace {

bool drawnAsDefault(HWND button) {
    return (::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The push buttons of a window drawn as the default one, by id.
std::vector<int> defaultButtons(HWND window) {
    std::vector<int> ids;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(child, name, 16);
        if (_wcsicmp(name, L"Button") == 0 && drawnAsDefault(child)) ids.push_back(::GetDlgCtrlID(child));
    }
    return ids;
}

HWND focusOf(HWND window) {
    GUITHREADINFO info{sizeof(info)};
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// A key as the window's loop meets it, posted to the focused control.
void postKey(HWND window, WPARAM key) {
    HWND target = focusOf(window);
    if (!target) target = window;
    ::PostMessageW(target, WM_KEYDOWN, key, 1);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// The main window's own loop, as wWinMain runs it, until the thread has
// handled all that was posted to it and all that this posted in turn.
void pumpMain(HWND main, HACCEL keys) {
    MSG msg;
    for (int handled = 0; handled < 10000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++handled)
        win::PumpMessage(msg, main, main, keys);
}

void setShift(bool down) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

class KeyboardTest : public MainWindowTest {
protected:
    void openWithEntries() {
        open();
        setText(Main::RootPath, folder.path());
        for (const wchar_t* name : {L"Alpha", L"Beta"})
            ::SendMessageW(control(Main::SourceList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        window->setButtonState();
        ::SetFocus(control(Main::RootPath));
        pumpMain(window->hwnd(), window->accelerators());
    }
    void press(WPARAM key, bool shift = false) {
        setShift(shift);
        postKey(window->hwnd(), key);
        pumpMain(window->hwnd(), window->accelerators());
        setShift(false);
    }
    TempFolder folder;
};

TEST_F(KeyboardTest, MainWindowTabAndArrowsMoveTheFocusAndTheDefaultButtonFollows) {
    openWithEntries();
    ASSERT_TRUE(enabled(Main::StartCopy));
    ASSERT_FALSE(enabled(Main::RemoveSource));
    struct Step {
        const char* keys;
        WPARAM key;
        bool shift;
        int focus;
        int drawnDefault;
    } steps[] = {
        {"Tab", VK_TAB, false, Main::RootBrowse, Main::RootBrowse},
        {"Down in the root row", VK_DOWN, false, Main::RootPath, Main::StartCopy},
        {"Tab", VK_TAB, false, Main::RootBrowse, Main::RootBrowse},
        {"Tab", VK_TAB, false, Main::SourceList, Main::StartCopy},
        {"Tab", VK_TAB, false, Main::AddSource, Main::AddSource},
        {"Down past disabled Remove", VK_DOWN, false, Main::ClearSources, Main::ClearSources},
        {"Up", VK_UP, false, Main::AddSource, Main::AddSource},
        {"Tab past disabled Remove", VK_TAB, false, Main::ClearSources, Main::ClearSources},
        {"Tab", VK_TAB, false, Main::StartCopy, Main::StartCopy},
        {"Right in the bar", VK_RIGHT, false, Main::Close, Main::Close},
        {"Right wraps in the bar", VK_RIGHT, false, Main::StartCopy, Main::StartCopy},
        {"Tab", VK_TAB, false, Main::Close, Main::Close},
        {"Tab back round to the root box", VK_TAB, false, Main::RootPath, Main::StartCopy},
        {"Shift+Tab", VK_TAB, true, Main::Close, Main::Close},
        {"Shift+Tab", VK_TAB, true, Main::StartCopy, Main::StartCopy},
        {"Shift+Tab", VK_TAB, true, Main::ClearSources, Main::ClearSources},
        {"Shift+Tab", VK_TAB, true, Main::AddSource, Main::AddSource},
        {"Shift+Tab into the list", VK_TAB, true, Main::SourceList, Main::StartCopy},
    };
    for (const Step& step : steps) {
        press(step.key, step.shift);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), step.focus) << step.keys;
        EXPECT_EQ(defaultButtons(window->hwnd()), std::vector<int>{step.drawnDefault}) << step.keys;
    }
}

TEST_F(KeyboardTest, MainWindowEnterPressesTheFocusedButtonElseStartCopy) {
    openWithEntries();
    dialogs.watchClass(ui::StartWindowClassName);
    // Round the whole window once: Enter in the root box still starts the copy.
    for (int i = 0; i < 7; ++i) press(VK_TAB);
    ASSERT_EQ(::GetFocus(), control(Main::RootPath));
    dialogs.then([](HWND question) { DialogWatcher::click(question, IDNO); });  // the offer to save
    dialogs.then([](HWND options) { DialogWatcher::click(options, IDCANCEL); });
    press(VK_RETURN);  // returns when both have been answered and closed
    dialogs.waitForAnswers();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].caption, L"Copy Source Directories");

    // On Clear, Enter clears.
    dialogs.clear();
    for (int i = 0; i < 4; ++i) press(VK_TAB);
    ASSERT_EQ(::GetFocus(), control(Main::ClearSources));
    press(VK_RETURN);
    EXPECT_TRUE(listItems().empty());
    EXPECT_TRUE(dialogs.seen().empty());
}

// The modal windows, each in its own loop: what focus and default button do
// after each key, read from a second thread.
struct Seen {
    int focus = 0;
    std::vector<int> drawnDefault;
};

// The window's own control that holds the focus (a combo box for its edit).
int focusedControl(HWND window) {
    HWND focus = focusOf(window);
    while (focus && ::GetParent(focus) != window) focus = ::GetParent(focus);
    return focus ? ::GetDlgCtrlID(focus) : 0;
}

Seen pressIn(HWND window, WPARAM key) {
    postKey(window, key);
    WaitUntilHandled(window);
    return {focusedControl(window), defaultButtons(window)};
}

template <typename Dialog>
void showOwnerless() {
    Dialog dialog;
    dialog.showModal(nullptr);
}

TEST(DialogKeyboard, DialogsTabRoundTheirControlsAndDrawTheirDefaultButton) {
    DialogWatcher boxes;  // a box the dialogs may show is answered
    WindowScript script;
    struct Case {
        const wchar_t* className;
        std::function<void()> show;
        std::vector<std::pair<int, std::vector<int>>> afterEachTab;  // focus, default drawn
        int close;
    };
    using namespace ui;
    const Case cases[] = {
        {SettingsWindowClassName,
         showOwnerless<TfrmSettings>,
         {{SettingsIds::Browse, {SettingsIds::Browse}},
          {SettingsIds::Ok, {SettingsIds::Ok}},
          {SettingsIds::Cancel, {SettingsIds::Cancel}},
          {SettingsIds::Executable, {SettingsIds::Ok}}},
         IDCANCEL},
        {StartWindowClassName,
         showOwnerless<TfrmStart>,
         {{StartIds::Operation, {StartIds::Copy}},
          {StartIds::Processing, {StartIds::Copy}},
          {StartIds::CloseTeraCopy, {StartIds::Copy}},
          {StartIds::Copy, {StartIds::Copy}},
          {StartIds::Cancel, {StartIds::Cancel}},
          {StartIds::TargetDrive, {StartIds::Copy}}},
         IDCANCEL},
    };
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className, c.className + wcslen(c.className)));
        std::vector<Seen> seen;
        script.then(c.className, [&](HWND dialog) {
            for (std::size_t i = 0; i < c.afterEachTab.size(); ++i) seen.push_back(pressIn(dialog, VK_TAB));
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(c.close, BN_CLICKED), 0);
        });
        c.show();
        ASSERT_TRUE(script.waitDone(++shown));  // the step may still be running when the window has gone
        ASSERT_EQ(seen.size(), c.afterEachTab.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].focus, c.afterEachTab[i].first) << "after Tab " << i + 1;
            EXPECT_EQ(seen[i].drawnDefault, c.afterEachTab[i].second) << "after Tab " << i + 1;
        }
    }
}

TEST_F(MainWindowTest, TabLeavesTheRunLogAndEscClosesTheRunWindowOnceItCan) {
    TempFolder folder;
    win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, L"TargetDrive", L"E");
    WindowScript script;
    Seen fromLog, backToLog;
    bool closedByEsc = false;
    script.then(ui::ProcessingWindowClassName, [&](HWND run) {
        HWND close = ::GetDlgItem(run, ui::ProcessingIds::Close);
        testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(4000));
        ::PostMessageW(::GetDlgItem(run, ui::ProcessingIds::Output), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(::GetDlgItem(run, ui::ProcessingIds::Output), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        WaitUntilHandled(run);
        fromLog = pressIn(run, VK_TAB);
        backToLog = pressIn(run, VK_TAB);
        const std::wstring logBefore = DialogWatcher::textOf(::GetDlgItem(run, ui::ProcessingIds::Output));
        pressIn(run, VK_ESCAPE);
        closedByEsc = !::IsWindow(run) || !::IsWindowVisible(run);
        if (!closedByEsc) ::PostMessageW(close, BM_CLICK, 0, 0);
        EXPECT_EQ(logBefore.find(L'\t'), std::wstring::npos) << "Tab went into the log";
    });
    ui::TfrmProcessing runWindow;
    runWindow.RootPath = folder.path();
    runWindow.TemporaryFilePath = folder.file(L"list.tmp");
    runWindow.showModal(nullptr);
    script.waitDone(1);  // the step ends after the window
    EXPECT_EQ(fromLog.focus, ui::ProcessingIds::Close);
    EXPECT_EQ(backToLog.focus, ui::ProcessingIds::Output);
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(script.done(), 1);
}

}  // namespace
