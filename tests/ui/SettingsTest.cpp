// The copy tool's setting: the start-up check of the main window and the
// settings dialog, driven in-process. The dialog's answers run on the
// watcher's thread while the window's own thread sits in the modal loop.
#include "core/TextCase.h"
#include "shared/DefaultInstall.h"
#include "shared/TopLevelWindows.h"
#include "support/MainWindowFixture.h"

using namespace uitest;
using ui::SettingsIds::Browse;
using ui::SettingsIds::Executable;

namespace {

const std::wstring ValueName(win::SettingName::ExecutablePath);
const std::wstring& DefaultPath = testshared::DefaultToolPath;

// The stored value as it is: absent, or its type and text.
struct Stored {
    bool present = false;
    DWORD type = REG_NONE;
    std::wstring text;
    bool operator==(const Stored&) const = default;
};
Stored readStored() {
    Stored stored;
    wchar_t buffer[1024] = {};
    DWORD bytes = sizeof(buffer);
    if (::RegGetValueW(HKEY_CURRENT_USER, win::SettingsKey, ValueName.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                       &stored.type, buffer, &bytes) != ERROR_SUCCESS)
        return stored;
    stored.present = true;
    if (stored.type == REG_SZ) stored.text = buffer;
    return stored;
}
Stored storedText(const std::wstring& value) { return {true, REG_SZ, value}; }
void PrintTo(const Stored& stored, std::ostream* out) {
    if (!stored.present) *out << "absent";
    else *out << "type " << stored.type << " " << ::testing::PrintToString(stored.text);
}
void store(const std::wstring& value) { win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, ValueName, value); }

std::wstring boxText(HWND dialog) { return DialogWatcher::textOf(::GetDlgItem(dialog, Executable)); }
void setBoxText(HWND dialog, const std::wstring& value) {
    ::SendMessageW(::GetDlgItem(dialog, Executable), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

// A visible top-level window of this process with that caption, or null when
// none comes within the time.
HWND waitForCaption(const std::wstring& caption, DWORD milliseconds = 3000) {
    HWND found = nullptr;
    const auto shown = [&] {
        for (const auto& [window, className] : testshared::VisibleTopLevelWindows(::GetCurrentProcessId()))
            if (DialogWatcher::textOf(window) == caption) return (found = window) != nullptr;
        return false;
    };
    const bool came = testshared::WaitUntil(shown, std::chrono::milliseconds(milliseconds), [] { ::Sleep(20); });
    return came ? found : nullptr;
}
void waitClosed(HWND window) {
    testshared::WaitUntil([&] { return !::IsWindow(window); }, std::chrono::milliseconds(3000));
}

class SettingsTest : public MainWindowTest {
protected:
    void openSettings() {
        command(ui::MainIds::MenuSettings);  // returns when the dialog has closed
        HandlePosted();
        dialogs.waitForAnswers();  // and its answer may still be on its way out
    }
    // The next settings dialog: once its activation has run (the watcher waits
    // for that), `body` looks at it and closes it.
    void thenSettings(std::function<void(HWND)> body) {
        dialogs.then([body](HWND dialog) {
            body(dialog);
            waitClosed(dialog);
        });
    }
    // The next settings dialog is cancelled once `shown` has what its box shows.
    void thenSettingsCancelled(std::wstring& shown) {
        thenSettings([&shown](HWND dialog) {
            shown = boxText(dialog);
            DialogWatcher::click(dialog, IDCANCEL);
        });
    }
    std::vector<std::wstring> seenCaptions() const {
        std::vector<std::wstring> captions;
        for (const auto& seen : dialogs.seen()) captions.push_back(seen.caption);
        return captions;
    }
    // A start with nothing stored and the tool at its install place stores
    // the tool's path without asking.
    void startWithTheToolInstalled() {
        ASSERT_TRUE(tool.install());
        plantExecutablePath = false;
        open();
        EXPECT_TRUE(NothingHappensWithin(200, [&] { return !dialogs.seen().empty(); })) << "asked for the tool";
        EXPECT_TRUE(dialogs.seen().empty());
        EXPECT_EQ(readStored(), storedText(DefaultPath));
    }
    testshared::DefaultInstall tool;
};

TEST_F(SettingsTest, FirstStartWithTheToolInstalledStoresItsPathWithoutAsking) {
    startWithTheToolInstalled();
}

TEST_F(SettingsTest, FirstStartWithoutTheToolAsksOnceAndCancelStoresNothing) {
    plantExecutablePath = false;
    std::wstring shown = L"not read";
    thenSettingsCancelled(shown);
    open();
    HandlePosted();
    dialogs.waitForAnswers();
    EXPECT_EQ(seenCaptions(), (std::vector<std::wstring>{L"Settings"}));
    EXPECT_EQ(shown, L"");
    EXPECT_FALSE(readStored().present);
    EXPECT_TRUE(::IsWindowVisible(window->hwnd()));

    // Coming back to the window does not check again.
    ::SendMessageW(window->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(NothingHappensWithin(300, [&] { return dialogs.seen().size() != 1; })) << "checked again";
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

TEST_F(SettingsTest, UnusableStoredPathsOpenTheDialogWithAnEmptyBox) {
    TempFolder folder;
    const std::wstring tool1 = folder.write(L"tool1.exe", "MZ");
    struct Case {
        std::wstring stored;
        bool asks;
    } cases[] = {
        {tool1, false},
        {L"\\\\?\\" + tool1, false},
        {folder.file(L"tool*.exe"), true},  // would find tool1.exe, but a pattern is no path
        {folder.file(L"tool?.exe"), true},
        {L"\\\\?\\" + folder.file(L"tool?.exe"), true},
        {folder.folder(L"named.exe"), true},
        {folder.file(L"missing.exe"), true},
        {L"", true},
    };
    plantExecutablePath = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        ClearSettings();
        store(c.stored);
        dialogs.clear();
        std::wstring shown = L"not read";
        // Only where the dialog is due: an answer no dialog takes fails the test.
        if (c.asks)
            thenSettingsCancelled(shown);
        open();
        HandlePosted();
        dialogs.waitForAnswers();
        EXPECT_EQ(dialogs.seen().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(shown, L"");
        }
        EXPECT_EQ(readStored(), storedText(c.stored));
        window.reset();
    }
}

TEST_F(SettingsTest, TheDialogShowsAUsableStoredPathAndOkStoresTheTextAsTyped) {
    open();  // with a usable path planted: no question at start
    const Stored planted = readStored();
    ASSERT_TRUE(planted.present);
    for (const std::wstring& typed : {std::wstring(L"  C:\\No Such\\tool.exe "), std::wstring()}) {
        std::wstring shown;
        thenSettings([&](HWND dialog) {
            shown = boxText(dialog);
            setBoxText(dialog, typed);
            DialogWatcher::click(dialog, IDOK);
        });
        const Stored before = readStored();
        openSettings();
        EXPECT_EQ(shown, before == planted ? planted.text : L"");  // a missing path is never shown
        EXPECT_EQ(readStored(), storedText(typed));
    }
    window.reset();

    // Stored empty: the next start looks at the install place again.
    dialogs.clear();
    startWithTheToolInstalled();
}

TEST_F(SettingsTest, CancelEscAndTheCloseBoxStoreNothingEnterStores) {
    open();
    const Stored planted = readStored();
    struct Case {
        const char* how;
        std::function<void(HWND)> close;
        bool stores;
    } cases[] = {
        {"Cancel", [](HWND d) { DialogWatcher::click(d, IDCANCEL); }, false},
        {"close box", [](HWND d) { ::PostMessageW(d, WM_CLOSE, 0, 0); }, false},
        {"Esc", [](HWND d) { ::PostMessageW(::GetDlgItem(d, Executable), WM_KEYDOWN, VK_ESCAPE, 0); }, false},
        {"Enter", [](HWND d) { ::PostMessageW(::GetDlgItem(d, Executable), WM_KEYDOWN, VK_RETURN, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        thenSettings([&](HWND dialog) {
            setBoxText(dialog, L"C:\\typed.exe");
            ::SetFocus(::GetDlgItem(dialog, Executable));
            c.close(dialog);
        });
        openSettings();
        EXPECT_EQ(readStored(), c.stores ? storedText(L"C:\\typed.exe") : planted);
    }
}

TEST_F(SettingsTest, BrowsingFillsTheBoxAndOnlyOkStoresIt) {
    ASSERT_TRUE(tool.install());
    open();
    const Stored planted = readStored();
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        std::wstring okLabel, shown;
        thenSettings([&](HWND dialog) {
            ::PostMessageW(::GetDlgItem(dialog, Browse), BM_CLICK, 0, 0);
            HWND files = waitForCaption(L"Select Teracopy Executable");
            if (!files) return DialogWatcher::click(dialog, IDCANCEL);
            okLabel = DialogWatcher::textOf(::GetDlgItem(files, IDOK));
            // Relative to the folder it opens in: the system's Program Files.
            HWND edit = nullptr;
            testshared::WaitUntil([&] { return (edit = DialogWatcher::firstVisibleEdit(files)) != nullptr; },
                                  std::chrono::milliseconds(2000));
            ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"TeraCopy\\TeraCopy.exe"));
            DialogWatcher::click(files, IDOK);
            waitClosed(files);
            if (::IsWindow(files)) {
                if (HWND nested = ::GetWindow(files, GW_ENABLEDPOPUP); nested && nested != files)
                    ::SendMessageW(nested, WM_CLOSE, 0, 0);
                DialogWatcher::click(files, IDCANCEL);
                waitClosed(files);
            }
            shown = boxText(dialog);
            DialogWatcher::click(dialog, button);
        });
        openSettings();
        EXPECT_EQ(okLabel, L"Select");
        EXPECT_TRUE(core::EqualsIgnoreCase(shown, DefaultPath)) << ::testing::PrintToString(shown);
        if (button == IDCANCEL)
            EXPECT_EQ(readStored(), planted);
        else
            EXPECT_TRUE(core::EqualsIgnoreCase(readStored().text, DefaultPath));
    }
}

TEST_F(SettingsTest, StoredEmptyWithTheToolInstalledIsFilledAndStoredOnOpening) {
    open();
    store(L"");
    ASSERT_TRUE(tool.install());
    std::wstring shown;
    thenSettingsCancelled(shown);
    openSettings();
    EXPECT_EQ(shown, DefaultPath);
    EXPECT_EQ(readStored(), storedText(DefaultPath));
}

TEST_F(SettingsTest, AWronglyTypedValueIsReportedAndTheDialogStaysOpenWithAnEmptyBox) {
    ASSERT_TRUE(tool.install());  // the check must not take the install place for an empty value
    plantExecutablePath = false;
    DWORD number = 5;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, win::SettingsKey, ValueName.c_str(), REG_DWORD, &number, sizeof(number));
    open();
    HandlePosted();
    EXPECT_EQ(dialogs.seenTexts(), (std::vector<std::wstring>{L"Invalid data type for 'ExecutablePath'"}));
    EXPECT_EQ(seenCaptions(), (std::vector<std::wstring>{L"Veltrane"}));  // the check stopped: no dialog

    // From the menu: the box comes over the dialog, which then stays usable.
    dialogs.clear();
    std::wstring error, shown = L"not read";
    // The box comes over the dialog right after it shows, so the watcher may
    // meet either first: one answer deals with both, in whichever order.
    dialogs.then([&](HWND first) {
        HWND dialog = first;
        HWND box = nullptr;
        if (DialogWatcher::textOf(first) == L"Veltrane") {
            box = first;
            dialog = waitForCaption(L"Settings", 1000);
        } else {
            box = waitForCaption(L"Veltrane", 1000);
        }
        if (box) {
            error = DialogWatcher::textOf(::GetDlgItem(box, 0xFFFF));
            DialogWatcher::click(box, IDOK);
            waitClosed(box);
        }
        if (!dialog) return;
        shown = boxText(dialog);
        DialogWatcher::click(dialog, IDOK);
        waitClosed(dialog);
    });
    openSettings();
    EXPECT_EQ(error, L"Invalid data type for 'ExecutablePath'");
    EXPECT_EQ(shown, L"");
    EXPECT_EQ(readStored(), storedText(L""));
}

TEST_F(SettingsTest, TheDialogIsCenteredOverTheMainWindowAndTheBoxStretches) {
    open();
    const int dpi = win::DpiOf(window->hwnd());
    RECT main{};
    ::GetWindowRect(window->hwnd(), &main);
    RECT frame{}, client{}, edit{}, ok{}, cancel{}, editWider{}, okMoved{};
    std::wstring label, okText, cancelText;
    HWND owner = nullptr;
    thenSettings([&](HWND dialog) {
        owner = ::GetWindow(dialog, GW_OWNER);
        ::GetWindowRect(dialog, &frame);
        ::GetClientRect(dialog, &client);
        label = DialogWatcher::textOf(::GetDlgItem(dialog, ui::SettingsIds::ExecutableLabel));
        okText = DialogWatcher::textOf(::GetDlgItem(dialog, IDOK));
        cancelText = DialogWatcher::textOf(::GetDlgItem(dialog, IDCANCEL));
        ::GetWindowRect(::GetDlgItem(dialog, Executable), &edit);
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
        ::GetWindowRect(::GetDlgItem(dialog, IDCANCEL), &cancel);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&cancel), 2);
        ::SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top,
                       SWP_NOMOVE | SWP_NOZORDER);
        ::GetWindowRect(::GetDlgItem(dialog, Executable), &editWider);
        ::GetWindowRect(::GetDlgItem(dialog, IDOK), &okMoved);
        DialogWatcher::click(dialog, IDCANCEL);
    });
    openSettings();
    EXPECT_EQ(owner, window->hwnd());
    EXPECT_EQ(label, L"TeraCopy Executable");
    EXPECT_EQ(okText, L"OK");
    EXPECT_EQ(cancelText, L"Cancel");
    EXPECT_EQ(client.right, win::Scale(464, dpi));
    EXPECT_EQ(client.bottom, win::Scale(111, dpi));
    EXPECT_NEAR((frame.left + frame.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, (main.top + main.bottom) / 2, 1);
    EXPECT_EQ(cancel.right, client.right - win::Scale(8, dpi));
    EXPECT_EQ(cancel.bottom - cancel.top, win::Scale(25, dpi));
    EXPECT_EQ(editWider.right - editWider.left, edit.right - edit.left + 100);
    EXPECT_EQ(okMoved.left, ok.left + 100);
}

}  // namespace
