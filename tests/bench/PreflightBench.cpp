// The copy run's pre-flight. First the walk: Kestomar's measuring of 100,000
// files (100 folders of 1,000) against a bare FindFirstFileExW loop over the
// same tree with the same listing options, counting files and adding sizes.
// Then a whole run over 1,000 folders of 10 files each, with the pre-flight
// against without it, beside the walk of those folders alone and the target
// drive's queries: the run may be slower by at most those. The trees are made before and removed after
// the timed parts.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchTrees.h"
#include "core/CopyRun.h"
#include "core/ExecutableSetting.h"
#include "core/Preflight.h"
#include "win/CopyRunSystem.h"
#include "win/FolderTree.h"
#include "win/UniqueHandle.h"

namespace {

constexpr auto Unbounded = std::chrono::hours(1);

class FixedSettings final : public core::CopyRunSettings {
public:
    explicit FixedSettings(std::wstring tool) : tool_(std::move(tool)) {}
    std::wstring targetDrive() override { return L"E"; }
    std::wstring executablePath() override { return tool_; }
    std::wstring operation() override { return core::DefaultOperation; }
    std::wstring processing() override { return core::DefaultProcessing; }
    bool closeTeraCopy() override { return false; }

private:
    std::wstring tool_;
};

struct CountingLog final : core::CopyRunLog {
    std::size_t lines = 0;
    void Output(const std::wstring&) override { ++lines; }
    void ErrorOutput(const std::wstring&) override { ++lines; }
    void WarnOutput(const std::wstring&) override { ++lines; }
};

struct CountingLauncher final : core::ProgramLauncher {
    int launches = 0;
    core::LaunchOutcome launch(const std::wstring&, const std::wstring&) override {
        ++launches;
        return {true, {}, 0};
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 7;
    const std::filesystem::path base = std::filesystem::temp_directory_path() / L"kestomar-preflight-bench";
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    std::filesystem::create_directories(base);

    win::WindowsTreeMeasuring measuring;
    const core::SteadyClock clock;

    // 100,000 files in 100 folders.
    const std::wstring big = (base / L"big").wstring();
    ::CreateDirectoryW(big.c_str(), nullptr);
    for (int i = 0; i < 100; ++i) bench::MakeFiles(big + L"\\folder " + std::to_wstring(i), 1000);
    core::TreeMeasure measured;
    bench::Totals bare;
    bench::Compare(
        "pre-flight walk", 100000, runs,
        [&] { measured = core::MeasureFolders({big}, L"E:\\", measuring, clock, Unbounded); },
        [&] {
            bare = {};
            bench::BareWalk(big, bare);
        });
    if (measured.files != bare.files || measured.bytes != bare.bytes || !measured.complete)
        std::printf("  (unexpected: %llu files, %llu bytes measured; %llu files, %llu bytes listed)\n",
                    static_cast<unsigned long long>(measured.files), static_cast<unsigned long long>(measured.bytes),
                    static_cast<unsigned long long>(bare.files), static_cast<unsigned long long>(bare.bytes));
    std::filesystem::remove_all(big, ignored);

    // A run over 1,000 folders of 10 files each.
    const std::wstring root = (base / L"root").wstring();
    ::CreateDirectoryW(root.c_str(), nullptr);
    std::vector<std::wstring> names, folders;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(L"Folder " + std::to_wstring(i));
        folders.push_back(root + L"\\" + names.back());
        bench::MakeFiles(folders.back(), 10);
    }
    const std::wstring tool = (base / L"tool.exe").wstring();
    win::UniqueFileHandle(::CreateFileW(tool.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const core::CopyRunInput input{root, names, (base / L"list.tmp").wstring()};
    FixedSettings settings(tool);
    win::WindowsCopyRunSystem system;
    CountingLauncher launcher;
    const core::Preflight preflight{measuring, clock, core::DefaultPreflightBound};
    bench::Samples walk, drive;
    bench::Compare(
        "copy run with the pre-flight (baseline: without it)", 1000, runs,
        [&] {
            CountingLog log;
            core::PerformCopyRun(input, settings, system, launcher, log, &preflight);
        },
        [&] {
            // Timed on its own; the walk beside it is timed apart.
            const double run = bench::TimeOf([&] {
                CountingLog log;
                core::PerformCopyRun(input, settings, system, launcher, log);
            });
            walk.ms.push_back(bench::TimeOf(
                [&] { core::MeasureFolders(folders, L"E:\\", measuring, clock, Unbounded); }));
            drive.ms.push_back(bench::TimeOf([&] { win::QueryVolume(L"E:\\"); }));
            return run;
        });
    std::printf("  the walk of those 1,000 folders alone: median %.2f ms (min %.2f, max %.2f)\n", walk.median(),
                walk.min(), walk.max());
    std::printf("  the target drive's free space and file system: median %.2f ms (min %.2f, max %.2f)\n",
                drive.median(), drive.min(), drive.max());
    if (launcher.launches != 2 * runs) std::printf("  (unexpected: %d launches)\n", launcher.launches);
    std::filesystem::remove_all(base, ignored);
    return 0;
}
