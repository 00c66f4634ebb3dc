// Opening a project whose root is on a share that answers each look-up after
// half a second, against the same project with a local root: the main
// window made with the project and shown until it has painted and answers a
// message, for a 3-entry and a 1,000-entry project, interleaved. The share's
// delay is made by the window's folder look-up function (the same function
// with a Sleep before it); tests/e2e covers a real slow file system.
// Run by hand (scripts/bench).
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchReport.h"
#include "BenchSession.h"
#include "ui/mainForm.h"
#include "win/FileSystem.h"
#include "win/Settings.h"
#include "win/Shell.h"

namespace {

constexpr DWORD LookupDelay = 500;  // milliseconds, as a slow share answers

// A root where every third entry exists, and a project naming all of them.
std::wstring prepare(const std::wstring& folder, std::size_t entries) {
    const std::wstring root = folder + L"\\root" + std::to_wstring(entries);
    std::filesystem::create_directories(root);
    const std::wstring path = folder + L"\\project" + std::to_wstring(entries) + L".vlpj";
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << "[Root]\r\nRootDirectory=" << std::string(root.begin(), root.end()) << "\r\n\r\n[Source]\r\n";
    for (std::size_t i = 0; i < entries; ++i) {
        const std::string name = "Folder " + std::to_string(i);
        if (i % 3 == 0) std::filesystem::create_directories(root + L"\\" + std::wstring(name.begin(), name.end()));
        out << "s" << i << "=" << name << "\r\n";
    }
    out << "\r\n";
    return path;
}

bool slowLookup(const std::wstring& path) {
    ::Sleep(LookupDelay);
    return win::DirectoryExists(path);
}

// From nothing to the window painted with the project and answering.
double openWindow(const std::wstring& project, ui::SourceFolderPresence::FolderExists lookup) {
    const auto start = bench::Clock::now();
    auto window = std::make_unique<ui::TfrmMain>(std::vector<std::wstring>{project}, std::move(lookup));
    window->start();
    window->show(SW_SHOWNORMAL);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    const double ms = bench::Milliseconds(bench::Clock::now() - start);
    window.reset();  // never waits for the look-ups still under way
    return ms;
}

}  // namespace

int wmain() {
    bench::WindowingSession windowing;
    const bench::KeptSettings keptSettings{win::SettingName::ProjectPath, win::SettingName::RecentProjects,
                                           win::SettingName::ExecutablePath};
    // A copy tool path that exists keeps the first activation from asking for one.
    win::settings::WriteExecutablePath(win::ExecutablePath());
    wchar_t temp[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring folder = std::wstring(temp) + L"kestomar-bench-slowshare";
    std::filesystem::remove_all(folder);

    for (std::size_t entries : {std::size_t{3}, std::size_t{1000}}) {
        const std::wstring project = prepare(folder, entries);
        bench::Compare(
            "open with the root on a share answering after 0.5 s (baseline: a local root)", entries, 9,
            [&] { return openWindow(project, slowLookup); },
            [&] { return openWindow(project, win::DirectoryExists); });
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
