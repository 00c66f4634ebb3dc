// The watcher at rest, and the answer to a backup drive's arrival.
//
// Idle: the real watcher (Kestomar.exe /watch) and a minimal window program
// run side by side for a minute; each one's processor time is read every ten
// seconds, in alternating order. The watcher must stay under 0.1 % of one
// core.
//
// Arrival: 300 projects in the recent list, each with a record of a copy onto
// the arriving drive, one in three of them due. The processor time of the
// whole process from the announcement until the offer is shown, against a
// baseline that only asks the arriving drive who it is on a worker, as any
// answer must. It must stay within 100 ms.
#include <windows.h>
#include <dbt.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "BenchReport.h"
#include "core/CopyOffers.h"
#include "core/RecentProjects.h"
#include "core/DetachedWork.h"
#include "core/SplitDelimited.h"
#include "ui/CopyOfferWatch.h"
#include "ui/DriveWatcher.h"
#include "ui/WindowMessages.h"
#include "ui/support/Drives.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"
#include "win/Settings.h"

namespace {

double CpuMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    const auto ticks = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

struct Started {
    PROCESS_INFORMATION info{};
    ~Started() {
        if (info.hProcess) {
            ::TerminateProcess(info.hProcess, 0);
            ::WaitForSingleObject(info.hProcess, 5000);
            ::CloseHandle(info.hProcess);
            ::CloseHandle(info.hThread);
        }
    }
};

bool Start(const std::wstring& commandLine, Started& started) {
    std::wstring line = commandLine;
    STARTUPINFOW startup{sizeof(startup)};
    return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &started.info) != FALSE;
}

void IdleMinute(const std::filesystem::path& bin) {
    Started watcher, baseline;
    if (!Start(L"\"" + (bin / L"Kestomar.exe").wstring() + L"\" /watch", watcher) ||
        !Start(L"\"" + (bin / L"minimal_window.exe").wstring() + L"\"", baseline)) {
        std::printf("idle: could not start the programs\n");
        return;
    }
    // Both settle first: their start is not idling.
    for (int i = 0; i < 100 && !::FindWindowW(ui::WatcherWindowClassName, nullptr); ++i) ::Sleep(100);
    ::Sleep(5000);
    bench::Samples ours, theirs;
    const double oursAtStart = CpuMs(watcher.info.hProcess);
    double oursLast = oursAtStart, theirsLast = CpuMs(baseline.info.hProcess);
    for (int round = 0; round < 6; ++round) {
        ::Sleep(10000);
        double w = 0, b = 0;
        if (round % 2) w = CpuMs(watcher.info.hProcess), b = CpuMs(baseline.info.hProcess);
        else b = CpuMs(baseline.info.hProcess), w = CpuMs(watcher.info.hProcess);
        ours.ms.push_back(w - oursLast);
        theirs.ms.push_back(b - theirsLast);
        oursLast = w;
        theirsLast = b;
    }
    bench::Print("idle for 10 s, processor time", 6, ours, theirs);
    const double share = (oursLast - oursAtStart) / 60000.0 * 100.0;
    std::printf("watcher idle for a minute: %.3f ms of processor time, %.4f %% of one core (bound 0.1 %%): %s\n",
                oursLast - oursAtStart, share, share < 0.1 ? "within" : "OVER");
}

// A hidden window that answers arrivals as the main window and the watcher do.
struct ArrivalWindow {
    HWND hwnd = nullptr;
    ui::CopyOfferWatch watch{results};
    win::ResultQueue results;
    std::vector<std::wstring> recent;
    bool baseline = false;
    bool answered = false;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ArrivalWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_DEVICECHANGE) {
            if (!self->baseline) {
                self->watch.deviceChanged(wParam, lParam, self->recent);
            } else if (wParam == DBT_DEVICEARRIVAL) {
                const auto letters =
                    core::LettersOfMask(reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam)->dbcv_unitmask);
                (void)core::StartDetached(
                    [letters, sender = self->results.sender(), self] {
                        (void)win::AskDriveLetters(letters);
                        sender.send([self] { self->answered = true; });
                    },
                    core::IfNoThread::RunHere);
            }
            return TRUE;
        }
        if (self && message == ui::WM_APP_RESULTS_WAITING) {
            self->results.runWaiting();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
};

void Announce(HWND window, wchar_t letter, WPARAM event) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << (letter - L'A');
    ::SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
}

// Processor time of the whole process from the arrival until `done`.
template <typename Done>
double ArrivalCpu(HWND window, Done done) {
    const double before = CpuMs(::GetCurrentProcess());
    Announce(window, L'F', DBT_DEVICEARRIVAL);
    MSG msg;
    while (!done() && ::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    const double spent = CpuMs(::GetCurrentProcess()) - before;
    Announce(window, L'F', DBT_DEVICEREMOVECOMPLETE);
    return spent;
}

void ArrivalWith300Projects() {
    const std::wstring records = std::wstring(win::SettingsKey) + L"\\" + win::RecordsSubkey;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, records.c_str());
    std::ofstream(L"F:\\.windows-label", std::ios::binary) << "BACKUP-A";
    std::ofstream(L"F:\\.windows-serial", std::ios::binary) << "1234abcd";
    uitest::mountmgr::Define(L'F', DRIVE_REMOTE, uitest::mountmgr::PrefixDriveFolder(L'F'));
    const core::DriveIdentity drive = win::QueryDriveIdentity(L"F:\\");
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    ArrivalWindow arrival;
    // Each write looks through every stored record for the oldest to drop:
    // the set-up takes minutes under Wine, the measurement does not.
    std::printf("storing 300 records...\n");
    std::fflush(stdout);
    for (int i = 0; i < 300; ++i) {
        core::CopyRecord record;
        record.project = L"C:\\Projects\\Project" + std::to_wstring(i) + L".vlpj";
        record.startedAt = now - (i % 3 == 0 ? 12 : 2) * core::SecondsPerDay;
        record.drive = drive;
        record.ended = record.checked = record.allThere = true;
        record.endedAt = record.startedAt + 600;
        record.files = 1000;
        win::WriteCopyRecord(record);
        arrival.recent.push_back(record.project);
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = ArrivalWindow::Proc;
    wc.lpszClassName = L"ArrivalBench";
    ::RegisterClassW(&wc);
    arrival.hwnd = ::CreateWindowW(L"ArrivalBench", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrW(arrival.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&arrival));
    arrival.results.attach(arrival.hwnd, ui::WM_APP_RESULTS_WAITING);
    arrival.watch.attach(arrival.hwnd);
    const std::vector<std::wstring> all = arrival.recent;
    // The recent list as the program keeps it (five projects), then a list
    // of all 300 stored by hand, which the program shows whole.
    for (const std::size_t listed : {core::RecentProjectsKept, all.size()}) {
        arrival.recent.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(listed));
        bench::Samples ours, theirs;
        for (int run = 0; run < 20; ++run) {
            const auto kestomar = [&] {
                arrival.baseline = false;
                ours.ms.push_back(ArrivalCpu(arrival.hwnd, [&] { return arrival.watch.offering(); }));
                MSG msg;  // the removal's answer: the offer goes
                while (arrival.watch.offering() && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
                    ::DispatchMessageW(&msg);
                    (void)arrival.watch.takeAnswer();
                }
            };
            const auto baseline = [&] {
                arrival.baseline = true;
                arrival.answered = false;
                theirs.ms.push_back(ArrivalCpu(arrival.hwnd, [&] { return arrival.answered; }));
            };
            if (run % 2) kestomar(), baseline();
            else baseline(), kestomar();
        }
        std::printf("%zu of the 300 recorded projects in the recent list:\n", listed);
        bench::Print("drive arrival, processor time", 300, ours, theirs);
        std::printf("arrival answered with %.1f ms of processor time at the median (bound 100 ms): %s\n",
                    ours.median(), ours.median() <= 100 ? "within" : "OVER");
    }
    ::DestroyWindow(arrival.hwnd);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, records.c_str());
    std::error_code ignored;
    std::filesystem::remove(L"F:\\.windows-label", ignored);
    std::filesystem::remove(L"F:\\.windows-serial", ignored);
    uitest::mountmgr::Define(L'F', DRIVE_REMOTE, uitest::mountmgr::PrefixDriveFolder(L'F'));
}

}  // namespace

int wmain() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    IdleMinute(std::filesystem::path(self).parent_path());
    ArrivalWith300Projects();
    return 0;
}
