// How long a copy run over thousands of source folders takes in the real run
// window, from showing it until its Close button is enabled. The folders exist
// on disk; the copy tool is replaced by a launcher that only counts.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/CopyRun.h"
#include "core/globals.h"
#include "ui/processingForm.h"
#include "win/Registry.h"
#include "win/UniqueHandle.h"

namespace {

using Clock = std::chrono::steady_clock;

struct CountingLauncher : core::ProgramLauncher {
    int launches = 0;
    void launch(const std::wstring&, const std::wstring&) override { ++launches; }
};

// Presses Close as soon as the run has ended, and notes when that was.
void closeWhenDone(Clock::time_point& ended) {
    for (;;) {
        HWND run = ::FindWindowW(ui::ProcessingWindowClassName, nullptr);
        HWND close = run ? ::GetDlgItem(run, ui::ProcessingIds::Close) : nullptr;
        if (close && ::IsWindowEnabled(close)) {
            ended = Clock::now();
            ::PostMessageW(close, BM_CLICK, 0, 0);
            return;
        }
        ::Sleep(1);
    }
}

}  // namespace

int wmain() {
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    wchar_t temp[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path base = std::filesystem::path(temp) / L"kestomar-copyrun-bench";
    const std::filesystem::path tool = base / L"tool.exe";
    std::filesystem::create_directories(base);
    std::ofstream(tool).flush();
    // The run reads its settings from the registry; put back what was there.
    const std::wstring key = win::SettingsKey;
    const std::wstring oldDrive = win::ReadRegString(HKEY_CURRENT_USER, key, core::CopySetting::TargetDrive, L"");
    const std::wstring oldTool = win::ReadRegString(HKEY_CURRENT_USER, key, core::CopySetting::ExecutablePath, L"");
    win::WriteRegString(HKEY_CURRENT_USER, key, core::CopySetting::TargetDrive, L"E");
    win::WriteRegString(HKEY_CURRENT_USER, key, core::CopySetting::ExecutablePath, tool.wstring());
    globals::TemporaryFileName = (base / L"list.tmp").wstring();

    for (int count : {1000, 5000}) {
        const std::filesystem::path root = base / (L"root" + std::to_wstring(count));
        std::vector<std::wstring> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(L"Folder " + std::to_wstring(i));
            std::filesystem::create_directories(root / names.back());
        }
        CountingLauncher launcher;
        ui::TfrmProcessing run;
        run.RootPath = root.wstring();
        run.SourceSubdirectoryList = names;
        run.TemporaryFilePath = globals::TemporaryFileName;
        run.RzLauncher = &launcher;
        Clock::time_point ended;
        std::thread closer(closeWhenDone, std::ref(ended));
        const auto started = Clock::now();
        run.showModal(nullptr);
        closer.join();
        std::printf("copy run, %5d source folders:  %8.1f ms (%d launch)\n", count,
                    std::chrono::duration<double, std::milli>(ended - started).count(), launcher.launches);
    }
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    win::WriteRegString(HKEY_CURRENT_USER, key, core::CopySetting::TargetDrive, oldDrive);
    win::WriteRegString(HKEY_CURRENT_USER, key, core::CopySetting::ExecutablePath, oldTool);
    return 0;
}
