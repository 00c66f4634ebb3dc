// The landing check: Kestomar's check of 100,000 files (100 folders of 1,000)
// copied onto a target against a bare FindFirstFileExW walk of the same
// source and target trees with the same listing options, counting files and
// adding sizes. The trees are made before and removed after the timed parts.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchReport.h"
#include "core/LandingCheck.h"
#include "win/LandingTree.h"
#include "win/UniqueHandle.h"

namespace {

void MakeFiles(const std::wstring& folder, int count) {
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\file " + std::to_wstring(i) + L".dat";
        win::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ::WriteFile(file.get(), "0123456789", static_cast<DWORD>(i % 11), &written, nullptr);
    }
}

struct Totals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// The unavoidable work: every folder listed once, with the cheapest listing.
void BareWalk(const std::wstring& folder, Totals& totals) {
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const wchar_t* name = found.cFileName;
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            BareWalk(folder + L"\\" + name, totals);
        } else {
            ++totals.files;
            totals.bytes += (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

}  // namespace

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
        for (int i = 0; i < 100; ++i) MakeFiles(tree + L"\\folder " + std::to_wstring(i), 1000);
    }

    win::WindowsLandingTree tree;
    core::LandingResult checked;
    Totals bare;
    bench::Compare(
        "landing check of 100,000 files (baseline: bare walk of source and target)", 100000, runs,
        [&] { checked = core::CheckLanding({source}, driveRoot, L"Copy", L"/OverwriteAll", tree); },
        [&] {
            bare = {};
            BareWalk(source, bare);
            BareWalk(target, bare);
        });
    if (checked.there != 100000 || !checked.allThere() || bare.files != 200000)
        std::printf("  (unexpected: %llu files there, %llu missing; %llu files listed)\n",
                    static_cast<unsigned long long>(checked.there), static_cast<unsigned long long>(checked.missing.count),
                    static_cast<unsigned long long>(bare.files));
    std::filesystem::remove_all(base, ignored);
    return 0;
}
