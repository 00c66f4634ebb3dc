// A copy run over many source folders in the real run window, from showing it
// until its Close button is enabled, against a bare loop of the same
// file-system calls plus one write of the list file, a bare walk of each
// folder written to it and the target drive's questions: the work the
// pre-flight cannot avoid, so that the ratio shows the run's own overhead. Once with every folder
// present, once with every folder missing (one warning line each). The copy
// tool is replaced by a launcher that only counts.
//
// A run must also show its window and its log, which the bare loop does not:
// a second baseline adds a minimal window of the run window's size with an
// edit of the same style, shown, given the run's warning lines in one
// EM_REPLACESEL and painted. Under Wine each EM_REPLACESEL into that edit
// costs some 20-30 ms however short the text, and about 0.15 ms more per
// line (measured apart, null display driver): the run window, whose log is
// shown in batches as the run goes, pays the fixed part once per batch.
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchTrees.h"
#include "BenchSession.h"
#include "core/CopyRun.h"
#include "ui/processingForm.h"
#include "win/Registry.h"
#include "win/Settings.h"
#include "win/UniqueHandle.h"

namespace {

struct CountingLauncher : core::ProgramLauncher {
    int launches = 0;
    core::LaunchOutcome launch(const std::wstring&, const std::wstring&) override {
        ++launches;
        return {true, {}, 0};
    }
};

// The run window enables Close on its own thread at the run's end; a hook on
// that thread sees the WM_ENABLE, notes the time and presses Close. No second
// thread watches the window.
bench::Clock::time_point runEnded;
HHOOK enableHook;

LRESULT CALLBACK WatchClose(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENABLE && call->wParam &&
        ::GetDlgCtrlID(call->hwnd) == ui::ProcessingIds::Close) {
        wchar_t className[64] = {};
        ::GetClassNameW(::GetParent(call->hwnd), className, 64);
        if (std::wstring(className) == ui::ProcessingWindowClassName) {
            runEnded = bench::Clock::now();
            ::PostMessageW(call->hwnd, BM_CLICK, 0, 0);
        }
    }
    return ::CallNextHookEx(enableHook, code, wParam, lParam);
}

double KestomarRun(const std::wstring& root, const std::vector<std::wstring>& names, const std::wstring& listFile,
                   CountingLauncher& launcher) {
    ui::TfrmProcessing run;
    run.RootPath = root;
    run.SourceSubdirectoryList = names;
    run.TemporaryFilePath = listFile;
    run.RzLauncher = &launcher;
    const auto started = bench::Clock::now();
    run.showModal(nullptr);
    return bench::Milliseconds(runEnded - started);
}

// What any run has to do: the drive, tool and root checks, one existence
// test per folder, the paths of those present written in one go, each of
// them walked, and the drive's room, cluster size and file system asked.
void BaselineRun(const std::wstring& root, const std::vector<std::wstring>& names, const std::wstring& tool,
                 const std::wstring& listFile, std::wstring* log = nullptr) {
    volatile DWORD drives = ::GetLogicalDrives();
    (void)drives;
    ::GetFileAttributesW(tool.c_str());
    ::GetFileAttributesW(root.c_str());
    std::string list;
    std::vector<std::wstring> present;
    for (const std::wstring& name : names) {
        const std::wstring path = root + L"\\" + name;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (log) *log += L"Warning: Path does not exist (" + path + L")\r\n";
            continue;
        }
        present.push_back(path);
        const int bytes = ::WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0,
                                                nullptr, nullptr);
        const std::size_t at = list.size();
        list.resize(at + static_cast<std::size_t>(bytes));
        ::WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), list.data() + at, bytes,
                              nullptr, nullptr);
        list += "\r\n";
    }
    win::UniqueFileHandle file(::CreateFileW(listFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    ::WriteFile(file.get(), list.data(), static_cast<DWORD>(list.size()), &written, nullptr);
    file.reset();
    if (list.empty()) return;
    bench::Totals walked;
    for (const std::wstring& path : present) bench::BareWalk(path, walked);
    ULARGE_INTEGER available{};
    ::GetDiskFreeSpaceExW(L"E:\\", &available, nullptr, nullptr);
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ::GetDiskFreeSpaceW(L"E:\\", &sectors, &bytes, &freeClusters, &clusters);
    wchar_t fileSystem[MAX_PATH + 1] = {};
    ::GetVolumeInformationW(L"E:\\", nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1);
}

// The least a run shows: a window the run window's size with an edit of its
// style, the log put in once and painted.
void ShowLogOnce(const std::wstring& log) {
    HWND window = ::CreateWindowExW(WS_EX_DLGMODALFRAME, WC_STATICW, L"Copying...",
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, 0, 0, 640,
                                    480, nullptr, nullptr, nullptr, nullptr);
    HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                      ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                                  0, 0, 624, 400, window, nullptr, nullptr, nullptr);
    ::SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ::ShowWindow(window, SW_SHOW);
    ::SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(log.c_str()));
    ::UpdateWindow(window);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::DestroyWindow(window);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 5;
    bench::WindowingSession windowing;
    enableHook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchClose, nullptr, ::GetCurrentThreadId());

    const std::filesystem::path base = std::filesystem::temp_directory_path() / L"kestomar-copyrun-bench";
    const std::wstring tool = (base / L"tool.exe").wstring();
    const std::wstring listFile = (base / L"list.tmp").wstring();
    std::filesystem::create_directories(base);
    std::ofstream(std::filesystem::path(tool)).flush();
    // The run reads its settings from the registry; put back what was there.
    const std::wstring key = win::SettingsKey;
    const bench::KeptSettings kept{win::SettingName::TargetDrive, win::SettingName::ExecutablePath};
    win::WriteRegString(HKEY_CURRENT_USER, key, win::SettingName::TargetDrive, L"E");
    win::WriteRegString(HKEY_CURRENT_USER, key, win::SettingName::ExecutablePath, tool);

    struct Scenario {
        const char* name;
        int count;
        bool present;
    };
    for (const Scenario& s : {Scenario{"copy run, folders missing", 100, false},
                              Scenario{"copy run, folders missing", 1000, false},
                              Scenario{"copy run, folders present", 1000, true},
                              Scenario{"copy run, folders present", 10000, true}}) {
        const std::wstring root = (base / (L"root" + std::to_wstring(s.count))).wstring();
        std::filesystem::create_directories(root);
        std::vector<std::wstring> names;
        for (int i = 0; i < s.count; ++i) {
            names.push_back(L"Folder " + std::to_wstring(i));
            if (s.present) std::filesystem::create_directories(std::filesystem::path(root) / names.back());
        }
        CountingLauncher launcher;
        bench::Samples kestomar, bare, shown;
        // Each takes its turn first, so that none always profits from another's warm caches.
        const std::function<void()> measure[] = {
            [&] { kestomar.ms.push_back(KestomarRun(root, names, listFile, launcher)); },
            [&] { bare.ms.push_back(bench::TimeOf([&] { BaselineRun(root, names, tool, listFile); })); },
            [&] {
                shown.ms.push_back(bench::TimeOf([&] {
                    std::wstring log;
                    BaselineRun(root, names, tool, listFile, &log);
                    ShowLogOnce(log);
                }));
            },
        };
        for (int run = 0; run < runs; ++run)
            for (int turn = 0; turn < 3; ++turn) measure[(run + turn) % 3]();
        bench::Print(s.name, static_cast<std::size_t>(s.count), kestomar, bare);
        const std::string withWindow = std::string(s.name) + " (baseline with a minimal window showing its log once)";
        bench::Print(withWindow.c_str(), static_cast<std::size_t>(s.count), kestomar, shown);
        if (launcher.launches != (s.present ? runs : 0)) std::printf("  (unexpected: %d launches)\n", launcher.launches);
    }
    ::UnhookWindowsHookEx(enableHook);
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    return 0;
}
