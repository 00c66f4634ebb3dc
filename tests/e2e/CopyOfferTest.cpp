// A copy offered when its backup drive is plugged in: by the main window
// while it is open, by the watcher while it is closed; the watcher started
// as the Run key says, one per user, and stopped.
#include <windows.h>

#include <dbt.h>

#include "shared/UnixPath.h"
#include "support/LastCopyFixture.h"
#include "support/Scenario.h"
#include "ui/ControlIds.h"
#include "ui/CopyOfferWindow.h"
#include "ui/DriveWatcher.h"
#include "ui/support/Drives.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

const std::wstring RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring RunValue = L"Kestomar Drive Watcher";

// What the system sends top-level windows when volumes arrive.
void announceArrival(HWND window, std::uint32_t unitMask) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = unitMask;
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume),
                          SMTO_ABORTIFHUNG, 5000, &result);
}
constexpr std::uint32_t Drive(wchar_t letter) { return 1u << (letter - L'A'); }

// Every window of a class, shown or not, of any process.
std::vector<HWND> windowsOfClass(const wchar_t* className) {
    std::vector<HWND> found;
    for (HWND w = nullptr; (w = ::FindWindowExW(nullptr, w, className, nullptr)) != nullptr;) found.push_back(w);
    return found;
}

DWORD processOf(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid;
}

void endProcessOf(HWND window) {
    if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processOf(window))) {
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, 5000);
        ::CloseHandle(process);
    }
}

wchar_t selectedDrive(HWND combo) {
    const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index < 0 ? L'-' : static_cast<wchar_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// The shown offer of a process whose text starts with `start`.
HWND waitForOffer(DWORD pid, const std::wstring& start) {
    HWND offer = nullptr;
    require([&] {
        for (HWND w : topLevelWindows(pid, ui::CopyOfferWindowClassName))
            if (text(control(w, ui::OfferIds::Text)).starts_with(start)) offer = w;
        return offer != nullptr;
    },
            L"the offer");
    return offer;
}

class CopyOffers : public LastCopy {
protected:
    void TearDown() override {
        for (HWND w : windowsOfClass(ui::WatcherWindowClassName)) endProcessOf(w);
        for (HWND w : windowsOfClass(ui::InstanceWindowClassName)) endProcessOf(w);
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, RunKey.c_str(), RunValue.c_str());
        uitest::mountmgr::Define(L'G', DRIVE_NO_ROOT_DIR, "");
        uitest::mountmgr::Define(L'H', DRIVE_NO_ROOT_DIR, "");
        LastCopy::TearDown();
    }

    // BACKUP-B, a second backup drive, at `letter`; its folder on the host.
    std::filesystem::path defineBackupB(wchar_t letter) {
        const auto folder = temp.path() / L"backupB";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / L".windows-label", std::ios::binary) << "BACKUP-B";
        std::ofstream(folder / L".windows-serial", std::ios::binary) << "2222bbbb";
        EXPECT_TRUE(uitest::mountmgr::Define(letter, DRIVE_REMOTE, testshared::UnixPathOf(folder.wstring())));
        return folder;
    }

    // Opens the project in the running program as a second start would.
    void handOver(HWND main, const std::wstring& path) {
        auto second = AppProcess::launch({{path}, temp.path(), {}});
        EXPECT_EQ(second.waitForExit(), 0u);
        const std::wstring name = std::filesystem::path(path).stem().wstring();
        require([&] { return text(main) == L"Kestomar: " + name; }, L"the project handed over");
    }

    // A copy of the open project onto `letter`, to its end.
    void copyTo(HWND main, wchar_t letter) {
        click(control(main, ids::StartCopy));
        HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
        HWND drive = control(options, ui::StartIds::TargetDrive);
        for (int i = 0, n = comboCount(drive); i < n; ++i)
            if (static_cast<wchar_t>(::SendMessageW(drive, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == letter)
                selectComboItem(drive, i);
        ASSERT_EQ(selectedDrive(drive), letter);
        click(control(options, ui::StartIds::Copy));
        HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
        logUpTo(run, L"Checked on the drive");
        closeRunAtItsEnd(run);
    }

    // A file of the last copy is lost on the drive, and the check by hand sees it.
    void loseAFileOfTheLastCopy(HWND main, const std::filesystem::path& driveFolder) {
        ASSERT_TRUE(std::filesystem::remove(driveFolder / L"Alpha" / L"a.txt"));
        command(main, ids::MenuCheckLastCopy);
        answer(waitForMessageBox(pid_), IDOK);
    }
};

// Of two drives arriving at once, the one with a due project gets exactly one
// offer and the other none; taking it opens that project and the copy
// options with the arriving drive selected, not its look-alike.
TEST_F(CopyOffers, TheMainWindowOffersTheDueProjectOnceAndTakingItOpensItWithItsDrive) {
    auto app = startProject();
    HWND main = app.mainWindow();
    copyToTheEnd(main);  // job onto BACKUP-A (F:), whole
    const auto backupB = defineBackupB(L'G');
    const std::wstring other = temp.writeFile(L"other.vlpj", "[Root]\r\nRootDirectory=" + narrow(root) +
                                                                 "\r\n[Source]\r\nsource0=Alpha\r\n")
                                   .wstring();
    handOver(main, other);
    copyTo(main, L'G');
    loseAFileOfTheLastCopy(main, backupB);  // other's copy onto BACKUP-B is no longer whole
    handOver(main, project);

    // BACKUP-B arrives under H: beside a look-alike at G: (a cloned stick).
    ASSERT_TRUE(uitest::mountmgr::Define(L'H', DRIVE_REMOTE, testshared::UnixPathOf(backupB.wstring())));
    announceArrival(main, Drive(L'F') | Drive(L'H'));
    HWND offer = waitForOffer(pid_, L"BACKUP-B");
    EXPECT_EQ(topLevelWindows(pid_, ui::CopyOfferWindowClassName).size(), 1u);  // none for BACKUP-A's job
    EXPECT_EQ(text(control(offer, ui::OfferIds::Text)),
              L"BACKUP-B is connected. The last copy of other to it (today) was not whole. Copy now?");
    EXPECT_EQ(::GetForegroundWindow() == offer, false);

    click(control(offer, ui::OfferIds::Accept));
    HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
    EXPECT_EQ(text(main), L"Kestomar: other");
    EXPECT_EQ(selectedDrive(control(options, ui::StartIds::TargetDrive)), L'H');
    EXPECT_TRUE(topLevelWindows(pid_, ui::CopyOfferWindowClassName).empty());
    click(control(options, ui::StartIds::Cancel));
}

// The setting puts the watcher into the Run key; started as it says, one
// watcher runs beside the main window, which still opens as the instance;
// with the main window closed the watcher offers the copy, and taking it
// starts the program with the project and its drive. Its menu stops it.
TEST_F(CopyOffers, TheWatcherStartedAsTheRunKeySaysOffersWhileTheMainWindowIsClosed) {
    HWND main = nullptr;
    {
        auto app = startProject();
        main = app.mainWindow();
        copyToTheEnd(main);
        loseAFileOfTheLastCopy(main, L"F:\\");
        command(main, ids::MenuWatchDrives);
        require([&] { return readValue(RunKey, RunValue).has_value(); }, L"the Run key's value");
        EXPECT_EQ(readValue(RunKey, RunValue)->string(), L"\"" + kestomarPath().wstring() + L"\" /watch");
        require([&] { return windowsOfClass(ui::WatcherWindowClassName).size() == 1; }, L"the watcher");
        // Signed out: the watcher ends; signing in starts the Run key's command.
        HWND first = windowsOfClass(ui::WatcherWindowClassName).front();
        ::PostMessageW(first, WM_CLOSE, 0, 0);
        require([&] { return windowsOfClass(ui::WatcherWindowClassName).empty(); }, L"the watcher's end");

        std::wstring commandLine = readValue(RunKey, RunValue)->string();
        for (int start = 0; start < 2; ++start) {
            STARTUPINFOW startup{sizeof(startup)};
            PROCESS_INFORMATION started{};
            ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                         &startup, &started));
            ::CloseHandle(started.hThread);
            if (start == 0) require([&] { return windowsOfClass(ui::WatcherWindowClassName).size() == 1; }, L"it");
            else EXPECT_EQ(::WaitForSingleObject(started.hProcess, 10000), WAIT_OBJECT_0);  // a second one ends
            ::CloseHandle(started.hProcess);
        }
        EXPECT_EQ(windowsOfClass(ui::WatcherWindowClassName).size(), 1u);
        EXPECT_EQ(windowsOfClass(ui::InstanceWindowClassName).size(), 1u);
        closeWindow(main);
        app.waitForExit();
    }
    HWND watcher = windowsOfClass(ui::WatcherWindowClassName).front();
    announceArrival(watcher, Drive(L'F'));
    HWND offer = waitForOffer(processOf(watcher), L"BACKUP-A");
    EXPECT_EQ(text(control(offer, ui::OfferIds::Text)),
              L"BACKUP-A is connected. The last copy of job to it (today) was not whole. Copy now?");

    click(control(offer, ui::OfferIds::Accept));
    HWND options = nullptr;
    require([&] {
        options = ::FindWindowW(ui::StartWindowClassName, nullptr);
        return options && ::IsWindowVisible(options);
    },
            L"the copy options of the program the offer started");
    main = windowsOfClass(ui::InstanceWindowClassName).front();
    EXPECT_EQ(text(main), L"Kestomar: job");
    EXPECT_EQ(selectedDrive(control(options, ui::StartIds::TargetDrive)), L'F');
    EXPECT_NE(processOf(main), processOf(watcher));

    command(watcher, ui::WatcherIds::MenuStop);
    require([&] { return windowsOfClass(ui::WatcherWindowClassName).empty(); }, L"the watcher's end");
    EXPECT_FALSE(readValue(RunKey, RunValue).has_value());
}

// Turned off in the main window, the setting ends the running watcher too.
TEST_F(CopyOffers, TurningTheSettingOffStopsTheWatcher) {
    auto app = startProject();
    HWND main = app.mainWindow();
    command(main, ids::MenuWatchDrives);
    require([&] { return windowsOfClass(ui::WatcherWindowClassName).size() == 1; }, L"the watcher");
    command(main, ids::MenuWatchDrives);
    require([&] { return windowsOfClass(ui::WatcherWindowClassName).empty(); }, L"the watcher's end");
    EXPECT_FALSE(readValue(RunKey, RunValue).has_value());
}

}  // namespace
