// Placement and the three ways out of the program.
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/MainWindowFixture.h"
#include "win/ShutdownBlockReason.h"

using namespace uitest;

namespace {

const std::wstring PlacementKey = std::wstring(win::SettingsKey) + L"\\frmMainFormState";

std::wstring rawState(const wchar_t* name) {
    wchar_t buffer[64] = {};
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, PlacementKey.c_str(), name, RRF_RT_ANY, &type, buffer, &size) !=
        ERROR_SUCCESS)
        return L"(absent)";
    if (type == REG_DWORD) {
        DWORD value = 0;
        std::memcpy(&value, buffer, sizeof(value));
        return L"dword:" + std::to_wstring(value);
    }
    return buffer;
}

struct WayOut {
    const char* name;
    std::function<void(HWND)> trigger;
};

const WayOut WaysOut[] = {
    {"Close button", [](HWND w) { ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }},
    {"Esc", [](HWND w) {
         // The dialog manager turns Esc into IDCANCEL.
         MSG msg{w, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
         ::SetFocus(::GetDlgItem(w, ui::MainIds::SourceList));
         if (!::IsDialogMessageW(w, &msg)) ::DispatchMessageW(&msg);
     }},
    {"File > Exit", [](HWND w) { ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(ui::MainIds::MenuExit, 0), 0); }},
    {"window frame", [](HWND w) { ::SendMessageW(w, WM_CLOSE, 0, 0); }},
};

TEST_F(MainWindowTest, EachWayOutAsksOnceCleansUpAndStoresPlacement) {
    for (const WayOut& way : WaysOut) {
        for (bool edited : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (edited ? " with edits" : " without edits"));
            ClearSettings();
            dialogs.clear();
            open();
            const std::wstring listFile = session().TemporaryFileName;
            ASSERT_NE(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
            if (edited) {
                ::SendMessageW(control(ui::MainIds::RootPath), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"C:\\x"));
                dialogs.thenClick(IDNO);
            }
            QuitSeen = false;
            way.trigger(window->hwnd());
            HandlePosted();
            EXPECT_TRUE(QuitSeen) << "the event loop must end";
            const auto seen = dialogs.seen();
            ASSERT_EQ(seen.size(), edited ? 1u : 0u);
            if (edited) {
                EXPECT_EQ(seen[0].caption, L"Confirmation");
                EXPECT_EQ(seen[0].text, L"Save changes to the project?");
            }
            EXPECT_EQ(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
            EXPECT_EQ(rawState(L"Saved"), L"1");
            EXPECT_EQ(rawState(L"Maximized"), L"0");
            window.reset();
        }
    }
}

// Logging off or shutting down runs none of the ways out, and the process may
// be stopped right after: the changes are offered for saving first, then the
// list file goes and the placement is stored, as at a way out.
TEST_F(MainWindowTest, AnEndingSessionOffersTheChangesThenCleansUpLikeAWayOut) {
    TempFolder folder;
    const std::wstring path = folder.write(L"p.vlpj", "[Root]\r\nRootDirectory=C:\\Old\r\n\r\n");
    open({path});
    const std::wstring listFile = session().TemporaryFileName;
    setText(ui::MainIds::RootPath, L"C:\\New");
    dialogs.thenClick(IDYES);

    EXPECT_EQ(::SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    const auto seen = dialogs.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, L"Save changes to project \"p\"?");
    const std::string bytes = folder.read(L"p.vlpj");
    EXPECT_NE(bytes.find("RootDirectory=C:\\New"), std::string::npos) << bytes;
    // The question is only a question: the program runs on, with its list
    // file, until the session really ends, and on if it is called off.
    EXPECT_NE(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
    ::SendMessageW(window->hwnd(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_NE(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);

    ::SendMessageW(window->hwnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(rawState(L"Saved"), L"1");
}

// Wine keeps no shutdown block reasons, so the window's calls for them are
// recorded instead, with the reason in force at each moment.
class RecordedShutdownReasons {
public:
    RecordedShutdownReasons() : saved_(win::ShutdownBlockReasonSystemCalls()) {
        win::ShutdownBlockReasonSystemCalls() = {&create, &destroy};
        std::lock_guard lock(mutex_);
        calls_.clear();
        current_.clear();
    }
    ~RecordedShutdownReasons() { win::ShutdownBlockReasonSystemCalls() = saved_; }
    RecordedShutdownReasons(const RecordedShutdownReasons&) = delete;
    RecordedShutdownReasons& operator=(const RecordedShutdownReasons&) = delete;

    std::vector<std::wstring> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Read while the question waits, from the thread that answers it.
    std::wstring current() const {
        std::lock_guard lock(mutex_);
        return current_;
    }
    static inline HWND window = nullptr;  // the window the reasons must be given for

private:
    static BOOL WINAPI create(HWND hwnd, LPCWSTR reason) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::wstring(hwnd == window ? L"" : L"another window: ") + L"create " + reason);
        current_ = reason;
        return TRUE;
    }
    static BOOL WINAPI destroy(HWND hwnd) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::wstring(hwnd == window ? L"" : L"another window: ") + L"destroy");
        current_.clear();
        return TRUE;
    }

    win::ShutdownBlockReasonCalls saved_;
    static inline std::mutex mutex_;
    static inline std::vector<std::wstring> calls_;
    static inline std::wstring current_;
};

// On Windows the session-end screen covers the save question: the reason it
// shows names the project while the question waits, whatever the answer.
TEST_F(MainWindowTest, WhileTheSessionEndWaitsForTheQuestionTheReasonNamesTheProject) {
    TempFolder folder;
    const std::wstring path = folder.write(L"Holiday Photos.vlpj", "[Root]\r\nRootDirectory=C:\\Old\r\n\r\n");
    const std::wstring named = L"Unsaved changes to project \"Holiday Photos\"";
    const std::wstring untitled = L"Unsaved changes to an untitled project";
    const struct {
        const char* name;
        bool titled;
        bool edited;
        int answer;
        std::vector<std::wstring> questions;
        std::wstring reason;  // while the question waits
    } cases[] = {
        {"saved", true, true, IDYES, {L"Save changes to project \"Holiday Photos\"?"}, named},
        {"not saved", true, true, IDNO, {L"Save changes to project \"Holiday Photos\"?"}, named},
        // Yes opens the save dialog, which the watcher cancels: the end goes on unsaved.
        {"untitled, save dialog cancelled", false, true, IDYES, {L"Save changes to the project?", L"Save Veltrane Project"}, untitled},
        {"nothing unsaved", true, false, 0, {}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        ClearSettings();  // else the last project opened comes back at the start
        RecordedShutdownReasons reasons;
        open(c.titled ? std::vector<std::wstring>{path} : std::vector<std::wstring>{});
        RecordedShutdownReasons::window = window->hwnd();
        if (c.edited) setText(ui::MainIds::RootPath, L"C:\\New");
        std::wstring reasonDuringQuestion = L"(no question)";
        if (c.answer)
            dialogs.then([&](HWND box) {
                reasonDuringQuestion = reasons.current();
                DialogWatcher::click(box, c.answer);
            });

        EXPECT_EQ(::SendMessageW(window->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        dialogs.waitForAnswers();
        std::vector<std::wstring> captions;
        for (const auto& seen : dialogs.seen()) captions.push_back(seen.text.empty() ? seen.caption : seen.text);
        EXPECT_EQ(captions, c.questions);
        if (c.answer) {
            EXPECT_EQ(reasonDuringQuestion, c.reason);
            EXPECT_EQ(reasons.calls(), (std::vector<std::wstring>{L"create " + c.reason, L"destroy"}));
        } else {
            EXPECT_TRUE(reasons.calls().empty());
        }
        EXPECT_EQ(reasons.current(), L"");
        window.reset();
    }
}

// A start that fails after the window was made, or a loop ended by an error,
// takes none of the three ways out: the list file must go all the same.
TEST_F(MainWindowTest, AWindowGoneWithoutAWayOutLeavesNoListFile) {
    open({}, false);
    const std::wstring listFile = session().TemporaryFileName;
    ASSERT_NE(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
    window.reset();
    EXPECT_EQ(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, PlacementRoundTripsIncludingMaximised) {
    open();
    ::SetWindowPos(window->hwnd(), nullptr, 50, 60, 700, 520, SWP_NOZORDER);
    ::ShowWindow(window->hwnd(), SW_MAXIMIZE);
    HandlePosted();
    ::SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
    HandlePosted();
    EXPECT_EQ(rawState(L"Maximized"), L"1");
    EXPECT_EQ(rawState(L"Left"), L"dword:50");
    EXPECT_EQ(rawState(L"Top"), L"dword:60");
    EXPECT_EQ(rawState(L"Right"), L"dword:750");
    EXPECT_EQ(rawState(L"Bottom"), L"dword:580");
    window.reset();

    open();
    EXPECT_TRUE(::IsZoomed(window->hwnd()));
    ::ShowWindow(window->hwnd(), SW_RESTORE);
    HandlePosted();
    RECT rect{};
    ::GetWindowRect(window->hwnd(), &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.right, 750);
    EXPECT_EQ(rect.bottom, 580);
}

TEST_F(MainWindowTest, ARectangleOffEveryMonitorMovesToTheOriginWithItsSize) {
    // Stored as text, as an older store may have left it: read from either form.
    ::RegSetKeyValueW(HKEY_CURRENT_USER, PlacementKey.c_str(), L"Left", REG_SZ, L"-30000", 14);
    const DWORD top = 20000, right = static_cast<DWORD>(-30000 + 800), bottom = 20000 + 600;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, PlacementKey.c_str(), L"Top", REG_DWORD, &top, 4);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, PlacementKey.c_str(), L"Right", REG_DWORD, &right, 4);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, PlacementKey.c_str(), L"Bottom", REG_DWORD, &bottom, 4);
    open();
    RECT rect{};
    ::GetWindowRect(window->hwnd(), &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    EXPECT_FALSE(::IsZoomed(window->hwnd()));

    ::SendMessageW(window->hwnd(), WM_CLOSE, 0, 0);
    HandlePosted();
    EXPECT_EQ(rawState(L"Left"), L"0") << "a value stored as text stays text";
    EXPECT_EQ(rawState(L"Top"), L"dword:0");
}

TEST_F(MainWindowTest, TheWindowCannotBeMadeSmallerThanItsMinimum) {
    open();
    ::SetWindowPos(window->hwnd(), nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    HandlePosted();
    RECT rect{};
    ::GetWindowRect(window->hwnd(), &rect);
    const int dpi = win::DpiOf(window->hwnd());
    EXPECT_GE(rect.right - rect.left, win::Scale(640, dpi));
    EXPECT_GE(rect.bottom - rect.top, win::Scale(480, dpi));
}

}  // namespace
