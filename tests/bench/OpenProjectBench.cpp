// How long the main window takes to come up and to open a large project.
// Run by hand (scripts/bench); prints the median of several runs.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "ui/mainForm.h"
#include "win/UniqueHandle.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename F>
double median(int runs, F&& body) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        body();
        times.push_back(milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::wstring writeProject(std::size_t entries) {
    wchar_t folder[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, folder);
    const std::wstring path = std::wstring(folder) + L"bench-" + std::to_wstring(entries) + L".vlpj";
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\n";
    // Reverse order: the sorted list has to move every entry.
    for (std::size_t i = entries; i-- > 0;) out << "source" << i << "=Folder " << (i * 7919 % entries) << "\r\n";
    out << "\r\n";
    return path;
}

}  // namespace

int wmain() {
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    const double startup = median(5, [] {
        ui::TfrmMain window({});
        ::DeleteFileW(globals::TemporaryFileName.c_str());
    });
    std::printf("main window created:            %8.1f ms\n", startup);

    for (std::size_t entries : {100u, 1000u, 5000u}) {
        const std::wstring path = writeProject(entries);
        ui::TfrmMain window({});
        const double open = median(3, [&] {
            window.OpenProject(path);
            window.OpenProject(L"");  // nothing; keeps the store's memory copy honest
        });
        std::printf("open project, %5zu entries:     %8.1f ms\n", entries, open);
        ::DeleteFileW(path.c_str());
        ::DeleteFileW(globals::TemporaryFileName.c_str());
    }
    return 0;
}
