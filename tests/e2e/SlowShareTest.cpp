// A project whose root is on a share that answers every file-system call
// after half a second (a FUSE file system mapped as drive S: by
// tests/e2e/slow-share before these tests run): the window comes at once and
// answers within a tenth of a second at the start, on activation, moving in
// the list and typing in the root box, and the way out does not wait for the
// share. A run over a folder of 300 files on a second share, T:, answering
// after a fifth of a second, lets the run window be closed within the
// pre-flight's bound. Skipped where the share could not be mounted.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <memory>
#include <thread>

#include "shared/RoundTrips.h"
#include "core/Preflight.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"
#include "ui/support/Drives.h"

using namespace e2e;
namespace ids = ui::MainIds;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const wchar_t* SlowRoot = L"S:\\root";
constexpr const wchar_t* FullRoot = L"T:\\root";  // "Many": 300 files
constexpr DWORD LongestRoundTrip = 100;           // milliseconds

class SlowShare : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        const DWORD attributes = ::GetFileAttributesW(SlowRoot);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            GTEST_SKIP() << "no slow share at S: (tests/e2e/slow-share mounts it before these tests; it needs "
                            "/dev/fuse, fusermount3 and python3-fusepy, and says why it could not)";
        plantUsableCopyToolPath();
    }

    // The stand-in copy tool as the one a run starts.
    static void useCopyTool() {
        installCopyTool();
        writeString(SettingsKey, L"ExecutablePath", CopyToolPath);
    }
    // A folder the copy tool made, removed at the test's end.
    struct RemovedAtTheEnd {
        const wchar_t* folder;
        ~RemovedAtTheEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    };

    // The window's longest round trip since the last check stays within a
    // tenth of a second, plus what an idle window met meanwhile.
    void expectAnswering(testshared::RoundTrips& trips, const char* phase) {
        const DWORD noise = idle.takeLongest();
        const DWORD longest = trips.takeLongest();
        std::printf("%s: longest round trip %lu ms (an idle window's %lu ms)\n", phase, longest, noise);
        EXPECT_LE(longest, LongestRoundTrip + noise) << phase;
    }

    struct Start {
        Clock::duration appeared;
        DWORD longestRoundTrip;
    };
    // Starts the program with a project, takes how long the window took to
    // come and the longest round trip in the two seconds after, and leaves it
    // running.
    Start start(const std::filesystem::path& project, std::optional<AppProcess>& app) {
        const auto launched = Clock::now();
        app.emplace(AppProcess::start({project.wstring()}, temp.path()));
        const auto appeared = Clock::now() - launched;
        testshared::RoundTrips trips(app->mainWindow());
        std::this_thread::sleep_for(2s);
        return {appeared, trips.takeLongest()};
    }
    static long long ms(Clock::duration d) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    }

    testshared::IdleWindow idleWindow;
    testshared::RoundTrips idle{idleWindow.hwnd()};
};

TEST_F(SlowShare, TheWindowAnswersWithinATenthOfASecondFromTheStartToTheWayOut) {
    // The same project with a local root first: the start's own cost on this machine.
    const std::string entries = "[Source]\r\ns0=Here\r\ns1=Gone\r\ns2=Also\r\ns3=Later\r\n";
    const auto localProject = temp.writeFile(L"local.vlpj", "[Root]\r\nRootDirectory=" + narrow(temp.path().wstring()) +
                                                                "\r\n" + entries);
    std::optional<AppProcess> local;
    const Start localStart = start(localProject, local);
    closeWindow(local->mainWindow());
    local->waitForExit();
    idle.takeLongest();
    std::printf("with a local root the window came after %lld ms, longest round trip %lu ms\n",
                ms(localStart.appeared), localStart.longestRoundTrip);

    const auto project = temp.writeFile(L"slow.vlpj", "[Root]\r\nRootDirectory=S:\\root\r\n" + entries);
    std::optional<AppProcess> app;
    const Start slowStart = start(project, app);
    HWND window = app->mainWindow();
    testshared::RoundTrips trips(window);
    const DWORD noise = idle.takeLongest();
    std::printf(
        "with the root on the share the window came after %lld ms, longest round trip %lu ms (an idle "
        "window's %lu ms)\n",
        ms(slowStart.appeared), slowStart.longestRoundTrip, noise);
    // The share's look-ups once all came before the window; now the share adds
    // nothing the start would wait for.
    EXPECT_LE(slowStart.appeared, localStart.appeared * 3 / 2 + 500ms);
    EXPECT_LE(slowStart.longestRoundTrip, std::max(LongestRoundTrip, localStart.longestRoundTrip * 3 / 2) + noise)
        << "start";

    for (int i = 0; i < 2; ++i) {
        ::PostMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
        ::PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
        std::this_thread::sleep_for(1s);
    }
    expectAnswering(trips, "activation");

    HWND list = control(window, ids::SourceList);
    for (UINT key : {VK_DOWN, VK_DOWN, VK_END, VK_HOME}) {
        ::PostMessageW(list, WM_KEYDOWN, key, 1);
        std::this_thread::sleep_for(200ms);
    }
    std::this_thread::sleep_for(1s);
    expectAnswering(trips, "moving in the list");

    HWND root = control(window, ids::RootPath);
    const auto end = static_cast<WPARAM>(text(root).size());
    ::PostMessageW(root, EM_SETSEL, end, static_cast<LPARAM>(end));
    for (wchar_t key : std::wstring(L"x\b")) {
        ::PostMessageW(root, WM_CHAR, key, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(ids::RootSettledDelay + 200));
    }
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(text(root), SlowRoot);
    expectAnswering(trips, "typing in the root box");

    // Typing marked the project modified: the way out asks first.
    closeWindow(window);
    const MessageBoxInfo box = waitForMessageBox(*app);
    const auto answered = Clock::now();
    answer(box, IDNO);
    EXPECT_EQ(app->waitForExit(), 0u);
    const auto out = Clock::now() - answered;
    std::printf("the way out took %lld ms\n", ms(out));
    EXPECT_LT(out, 2s) << "the way out waited for the share";
}

// A close sent to the main window while the run is held up looking at the
// share's folders: the run goes on to its end and starts the copy tool once,
// then the program ends; the window answers all the while.
TEST_F(SlowShare, ACloseDuringARunIsCarriedOutOnceTheToolIsStarted) {
    useCopyTool();
    CopyToolRecords records{temp / L"records"};
    const RemovedAtTheEnd removeCopied{L"E:\\Here"};
    const auto project =
        temp.writeFile(L"slow.vlpj", "[Root]\r\nRootDirectory=S:\\root\r\n[Source]\r\ns0=Here\r\ns1=Gone\r\ns2=Also\r\n");
    auto app = AppProcess::start({project.wstring()}, temp.path());
    HWND window = app.mainWindow();
    click(control(window, ids::StartCopy));
    HWND options = waitForTopLevelWindow(app.pid(), ui::StartWindowClassName);
    idle.takeLongest();
    testshared::RoundTrips trips(window);
    click(control(options, ui::StartIds::Copy));
    HWND run = waitForTopLevelWindow(app.pid(), ui::ProcessingWindowClassName);
    HWND runClose = control(run, ui::ProcessingIds::Close);

    closeWindow(window);
    EXPECT_FALSE(isEnabled(runClose)) << "the run had ended before the close came: it shows nothing";
    const CopyToolRecord started = records.waitFor(1, 60s);
    EXPECT_EQ(app.waitForExit(60s), 0u);
    EXPECT_EQ(records.count(), 1);
    EXPECT_NE(started.parameters.find("/NoClose"), std::string::npos) << started.parameters;
    expectAnswering(trips, "a close during the run");
}

// The share as a mapped network drive whose server does not answer: opening
// the copy options lists it and looks for the drive stored last among the
// drives, and Copy with it chosen stores it; the window answers all the while.
TEST_F(SlowShare, TheCopyOptionsWithADriveThatDoesNotAnswerKeepTheWindowAnswering) {
    useCopyTool();
    writeString(SettingsKey, L"TargetDrive", L"S");
    writeString(SettingsKey, L"TargetDriveLabel", L"BACKUP-A");
    writeString(SettingsKey, L"TargetDriveSerial", L"1234ABCD");
    // Mounted beside the prefix (tests/e2e/CMakeLists.txt); the drive's own
    // link cannot be handed back to the mount manager.
    char prefix[1024] = {};
    const DWORD length = ::GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof(prefix));
    const std::string prefixPath(prefix, length < sizeof(prefix) ? length : 0);
    const std::string mount = prefixPath.substr(0, prefixPath.find_last_of('/') + 1) + "slow-share/mount";
    const UINT type = ::GetDriveTypeW(L"S:\\");
    ASSERT_FALSE(prefixPath.empty());
    ASSERT_TRUE(uitest::mountmgr::Define(L'S', DRIVE_REMOTE, mount));
    struct GiveBack {
        std::string mount;
        UINT type;
        ~GiveBack() { uitest::mountmgr::Define(L'S', type, mount); }
    } giveBack{mount, type};
    const auto project = temp.writeFile(L"local.vlpj", "[Root]\r\nRootDirectory=" + narrow(temp.path().wstring()) +
                                                           "\r\n[Source]\r\ns0=Here\r\n");
    std::filesystem::create_directories(temp / L"Here");
    auto app = AppProcess::start({project.wstring()}, temp.path());
    HWND window = app.mainWindow();
    idle.takeLongest();
    testshared::RoundTrips trips(window);
    for (int i = 0; i < 2; ++i) {
        click(control(window, ids::StartCopy));
        HWND options = waitForTopLevelWindow(app.pid(), ui::StartWindowClassName);
        HWND drive = control(options, ui::StartIds::TargetDrive);
        int share = -1;
        for (int item = 0, n = comboCount(drive); item < n; ++item)
            if (::SendMessageW(drive, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) == L'S') share = item;
        EXPECT_EQ(comboSelection(drive), share) << "the stored letter";
        std::this_thread::sleep_for(500ms);
        click(control(options, ui::StartIds::Cancel));
        waitUntilClosed(options);
    }
    expectAnswering(trips, "the copy options opened twice");

    writeDword(SettingsKey, L"CloseTeraCopy", 1);
    click(control(window, ids::StartCopy));
    HWND options = waitForTopLevelWindow(app.pid(), ui::StartWindowClassName);
    click(control(options, ui::StartIds::Copy));
    HWND run = waitForTopLevelWindow(app.pid(), ui::ProcessingWindowClassName);
    require([&] { return text(control(run, ui::ProcessingIds::Output)).find(L"Launching TeraCopy") != std::wstring::npos; },
            L"the launch", 60s);
    expectAnswering(trips, "Copy onto the drive and its run");
    click(control(run, ui::ProcessingIds::Close));
    waitUntilClosed(run, 60s);
    closeWindow(window);
    app.waitForExit(30s);
    endCopyTools();
}

// Listing the folder takes the share minutes (every entry is looked up
// apart). The pre-flight goes on without its walk at its bound; nothing after
// it may wait for that listing: Close is enabled within the bound and what
// the run's own look-ups cost, and the tool is given the folder.
TEST_F(SlowShare, ARunOverAFolderOfManyFilesLetsTheWindowCloseWithinTheBound) {
    // What the run's own look-ups of the root and the folder cost on this
    // share, asked here the same way.
    const auto looking = Clock::now();
    const DWORD attributes = ::GetFileAttributesW(FullRoot);
    const DWORD folderAttributes = ::GetFileAttributesW((std::wstring(FullRoot) + L"\\Many").c_str());
    const auto lookups = Clock::now() - looking;
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        folderAttributes == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no share with many files at T:";
    useCopyTool();
    CopyToolRecords records{temp / L"records"};
    const RemovedAtTheEnd removeCopied{L"E:\\Many"};
    const auto project = temp.writeFile(L"full.vlpj", "[Root]\r\nRootDirectory=T:\\root\r\n[Source]\r\ns0=Many\r\n");
    auto app = AppProcess::start({project.wstring()}, temp.path());
    HWND window = app.mainWindow();
    click(control(window, ids::StartCopy));
    HWND options = waitForTopLevelWindow(app.pid(), ui::StartWindowClassName);
    testshared::RoundTrips trips(window);
    idle.takeLongest();
    const auto clicked = Clock::now();
    click(control(options, ui::StartIds::Copy));
    HWND run = waitForTopLevelWindow(app.pid(), ui::ProcessingWindowClassName);
    HWND runClose = control(run, ui::ProcessingIds::Close);

    const bool closable = waitFor([&] { return isEnabled(runClose); }, 40s);
    const auto took = Clock::now() - clicked;
    std::printf("Close was enabled after %lld ms (the root's and the folder's look-ups %lld ms)\n", ms(took),
                ms(lookups));
    ASSERT_TRUE(closable) << "Close still disabled after 40 s";
    // The look-ups, the bound, its grace for a walk left behind, and a
    // second for the rest of the run and the tool's start.
    EXPECT_LE(took, lookups + core::DefaultPreflightBound + core::DefaultWalkGrace + 1s);
    EXPECT_EQ(records.waitForPaths(1), "T:\\root\\Many\r\n");
    expectAnswering(trips, "a run over a folder of many files");
}

}  // namespace
