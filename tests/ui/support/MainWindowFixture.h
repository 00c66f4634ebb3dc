#pragma once
// A fresh main window on the test's thread, with a clean settings key and a
// watcher that answers its message boxes and dialogs.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shared/RecentItems.h"
#include "shared/WaitUntil.h"
#include "support/DialogWatcher.h"
#include "ui/mainForm.h"
#include "ui/settingsForm.h"
#include "win/Shell.h"
#include "win/MessageBoxes.h"
#include "win/Registry.h"
#include "win/Settings.h"

namespace uitest {

inline void ClearSettings() { ::RegDeleteTreeW(HKEY_CURRENT_USER, win::SettingsKey); }

// Set when Pump meets WM_QUIT: the window asked to end the event loop.
inline bool QuitSeen = false;

// Handles every message waiting now; how many there were.
inline int HandleWaiting() {
    int handled = 0;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ++handled;
        if (msg.message == WM_QUIT) {
            QuitSeen = true;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return handled;
}

// Handles what has been posted, for about the given time.
inline void Pump(DWORD milliseconds = 50) {
    const DWORD end = ::GetTickCount() + milliseconds;
    do {
        HandleWaiting();
        ::Sleep(5);
    } while (::GetTickCount() < end);
}

// Handles messages as they come, for at most `milliseconds`; how many there were.
inline int HandleComing(DWORD milliseconds) {
    const int before = HandleWaiting();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    return before + HandleWaiting();
}

// Handles messages until `done` holds, for at most `limit` milliseconds;
// whether it came to hold.
template <typename Done>
bool PumpUntil(Done done, DWORD limit = 5000) {
    const DWORD end = ::GetTickCount() + limit;
    while (!done()) {
        if (::GetTickCount() >= end) return false;
        HandleComing(10);
    }
    return true;
}

// Handles everything posted to this thread before the call, then what that
// work posted in turn, until a round brings nothing new (a timer that keeps
// firing ends it after a few rounds); false when that did not happen within
// `limit`. The markers go to a window of their own, so a modal loop that a
// handler runs meanwhile delivers them too.
inline bool HandlePosted(DWORD limit = 5000) {
    static int taken = 0;
    static const HWND markers = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM w, LPARAM l) -> LRESULT {
            if (message == WM_APP) {
                taken = static_cast<int>(w);
                return 0;
            }
            return ::DefWindowProcW(window, message, w, l);
        };
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KestomarTestPostedMarkers";
        ::RegisterClassW(&windowClass);
        return ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
    }();
    static int posted = 0;
    const DWORD end = ::GetTickCount() + limit;
    for (int round = 0, handled = 2; round < 8 && (round < 2 || handled > 1); ++round) {
        const int marker = ++posted;
        if (!::PostMessageW(markers, WM_APP, static_cast<WPARAM>(marker), 0)) return false;
        for (handled = 0; taken != marker;) {
            if (static_cast<LONG>(::GetTickCount() - end) >= 0) {
                ADD_FAILURE() << "what was posted to the test's thread was not handled in time";
                return false;
            }
            handled += HandleComing(10);
        }
    }
    return true;
}

// For a test that something does NOT happen: handles messages for the whole
// span, in which the fault would show; true when `happened` never held.
template <typename Happened>
bool NothingHappensWithin(DWORD span, Happened happened) {
    return testshared::NothingHappensWithin(std::chrono::milliseconds(span), happened, [] { HandleComing(5); });
}

// A folder of its own for each test, under the temporary folder.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1];
        ::GetTempPathW(MAX_PATH + 1, base);
        static int counter = 0;
        path_ = std::wstring(base) + L"kestomar-ui-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::wstring& path() const { return path_; }
    std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }
    std::wstring write(const std::wstring& name, const std::string& bytes) const {
        std::ofstream out(std::filesystem::path(file(name)), std::ios::binary);
        out << bytes;
        return file(name);
    }
    std::string read(const std::wstring& name) const {
        std::ifstream in(std::filesystem::path(file(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::wstring folder(const std::wstring& name) const {
        std::filesystem::create_directories(file(name));
        return file(name);
    }

private:
    std::wstring path_;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { dialogs.watchClass(ui::SettingsWindowClassName); }

    void SetUp() override { ClearSettings(); }
    void TearDown() override {
        const std::wstring listFile = window ? window->session().TemporaryFileName : std::wstring();
        window.reset();
        HandlePosted();
        // The shortcuts for the shell's Recent items are written on threads
        // of their own: all of them are there before they are cleaned up.
        testshared::WaitUntil([] { return !win::RecentDocumentsBeingAdded(); });
        if (!listFile.empty()) ::DeleteFileW(listFile.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(plantedToolFolder(), ignored);
        ClearSettings();
    }

    ui::TfrmMain& open(std::vector<std::wstring> arguments = {}, bool show = true) {
        // A usable copy tool path keeps the first activation from asking for one.
        // A value the test stored itself is left alone.
        if (plantExecutablePath &&
            win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, L"ExecutablePath", L"\x01") == L"\x01")
            win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, L"ExecutablePath", plantedToolPath());
        window = std::make_unique<ui::TfrmMain>(std::move(arguments), folderExists);
        window->start();
        if (show) {
            window->show(SW_SHOWNORMAL);
            HandlePosted();
        }
        return *window;
    }

    ui::ProjectSession& session() const { return window->session(); }
    HWND control(int id) const { return ::GetDlgItem(window->hwnd(), id); }
    std::wstring text(int id) const { return DialogWatcher::textOf(control(id)); }
    std::wstring caption() const { return DialogWatcher::textOf(window->hwnd()); }
    bool enabled(int id) const { return ::IsWindowEnabled(control(id)) != FALSE; }
    void setText(int id, const std::wstring& value) {
        ::SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
    }
    void command(int id) { ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void clickButton(int id) {
        ::SendMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(control(id)));
    }
    std::vector<std::wstring> listItems() const {
        std::vector<std::wstring> items;
        HWND list = control(ui::MainIds::SourceList);
        const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t buffer[1024] = {};
            ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            items.emplace_back(buffer);
        }
        return items;
    }

    // The window puts every project it opens or saves among the shell's Recent items.
    testshared::RecentItemsCleanup recentItems;
    DialogWatcher dialogs;
    std::unique_ptr<ui::TfrmMain> window;
    bool plantExecutablePath = true;  // tests of the start-up check turn it off
    // How the window's workers find out whether a source folder exists; tests
    // of a slow share make it slow.
    ui::SourceFolderPresence::FolderExists folderExists = win::DirectoryExists;

    // An existing file that passes the start-up check but starts nothing if a
    // copy run ever launches it (never the test program itself: that would
    // run every test again in a second process).
    // Removed again when the test ends.
    static std::wstring plantedToolFolder() {
        wchar_t base[MAX_PATH + 1];
        ::GetTempPathW(MAX_PATH + 1, base);
        return std::wstring(base) + L"kestomar-ui-planted-" + std::to_wstring(::GetCurrentProcessId());
    }
    static std::wstring plantedToolPath() {
        const std::wstring folder = plantedToolFolder();
        ::CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring path = folder + L"\\NotATool.exe";
        std::ofstream(std::filesystem::path(path), std::ios::app).flush();
        return path;
    }
};

}  // namespace uitest
