// The landing check: Kestomar's check of 100,000 files (100 folders of 1,000)
// copied onto a target against a bare FindFirstFileExW walk of the same
// source and target trees with the same listing options, counting files and
// adding sizes. The trees are made before and removed after the timed parts.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchReport.h"
#include "BenchTrees.h"
#include "core/LandingCheck.h"
#include "win/LandingTree.h"
#include "win/UniqueHandle.h"

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 7;
    const std::filesystem::path base = std::filesystem::temp_directory_path() / L"kestomar-landing-bench";
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    std::filesystem::create_directories(base / L"source");
    std::filesystem::create_directories(base / L"drive");

    // 100,000 files in 100 folders, and the same on the "drive".
    const std::wstring source = (base / L"source" / L"Photos").wstring();
    const std::wstring target = (base / L"drive" / L"Photos").wstring();
    const std::wstring driveRoot = (base / L"drive").wstring() + L"\\";
    for (const std::wstring& tree : {source, target}) {
        ::CreateDirectoryW(tree.c_str(), nullptr);
        for (int i = 0; i < 100; ++i) bench::MakeFiles(tree + L"\\folder " + std::to_wstring(i), 1000);
    }

    win::WindowsLandingTree tree;
    core::LandingResult checked;
    bench::Totals bare;
    bench::Compare(
        "landing check of 100,000 files (baseline: bare walk of source and target)", 100000, runs,
        [&] { checked = core::CheckLanding({source}, driveRoot, L"Copy", L"/OverwriteAll", tree); },
        [&] {
            bare = {};
            bench::BareWalk(source, bare);
            bench::BareWalk(target, bare);
        });
    if (checked.there != 100000 || !checked.allThere() || bare.files != 200000)
        std::printf("  (unexpected: %llu files there, %llu missing; %llu files listed)\n",
                    static_cast<unsigned long long>(checked.there), static_cast<unsigned long long>(checked.missing.count),
                    static_cast<unsigned long long>(bare.files));
    std::filesystem::remove_all(base, ignored);
    return 0;
}
