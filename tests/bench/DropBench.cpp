// Dropping many folders from the shell onto a long source list, against what
// any drop has to do: read each dropped path, ask whether it is a folder and
// add its name to a sorted list box of the same length.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchSession.h"
#include "shared/DropBlock.h"
#include "ui/mainForm.h"

namespace {

// Clears the list before adding, so each baseline run starts from the same names however many the
// run before it dropped in.
void FillBaseline(HWND list, const std::vector<std::wstring>& names) {
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& name : names) ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// Takes over the drop block: DragFinish frees it at the end, so the handle is dead afterwards and
// every run needs a new one.
void BaselineDrop(HDROP drop, HWND list) {
    // Index 0xFFFFFFFF asks for the number of dropped paths instead of one of them.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring path;
    for (UINT i = 0; i < count; ++i) {
        // The first query gives the length without the terminating null, hence the extra place;
        // the second returns the characters copied, again without the null, and trims the string.
        // For C:\ab that is 5, then 6, then 5.
        path.resize(::DragQueryFileW(drop, i, nullptr, 0) + 1);
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so without its own test an unreadable path
        // would pass as a folder.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        // With no backslash, rfind gives npos and adding 1 wraps to 0, which keeps the whole
        // string.
        const wchar_t* name = path.c_str() + path.rfind(L'\\') + 1;
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    ::DragFinish(drop);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 5;
    bench::WindowingSession windowing;
    const bench::KeptSettings keptSettings = bench::KeepProjectSettings();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"kestomar-drop-bench";
    const std::wstring root = (folder / L"root").wstring();

    ui::TfrmMain window({});
    window.start();
    const bench::BaselineList baseline;
    HWND list = baseline.handle();
    struct Scenario {
        std::size_t listed, dropped;
    };
    for (const Scenario& s : {Scenario{1000, 1000}, Scenario{10000, 1000}}) {
        // The list's names are not on disk; the dropped folders are, half of
        // them with a listed name in other letter case.
        std::vector<std::wstring> listed, dropped;
        std::filesystem::create_directories(root);
        const std::wstring project = (folder / (L"list" + std::to_wstring(s.listed) + L".vlpj")).wstring();
        {
            // The inner block closes the stream, so the whole file is written out before
            // OpenProject reads it.
            std::ofstream out(std::filesystem::path(project), std::ios::binary);
            out << "[Root]\r\nRootDirectory=" << std::filesystem::path(root).string() << "\r\n\r\n[Source]\r\n";
            for (std::size_t i = 0; i < s.listed; ++i) {
                listed.push_back(L"Folder " + std::to_wstring(i));
                out << "source" << i << "=Folder " << i << "\r\n";
            }
        }
        for (std::size_t i = 0; i < s.dropped; ++i) {
            // Odd numbers clash and even ones are new: 3 gives "FOLDER 3" against the listed
            // "Folder 3", 2 gives "Dropped 2".
            const std::wstring name = (i % 2 ? L"FOLDER " : L"Dropped ") + std::to_wstring(i);
            std::filesystem::create_directories(std::filesystem::path(root) / name);
            dropped.push_back(root + L"\\" + name);
        }
        char scenario[64];
        std::snprintf(scenario, sizeof scenario, "drop onto a list of %zu", s.listed);
        bench::Compare(
            scenario, s.dropped, runs,
            [&] {
                window.OpenProject(project);
                HDROP drop = testshared::MakeDropBlock(dropped);
                // Opening the project and building the block stay outside the timing. SendMessageW
                // returns once the window has handled the message, so the drop's handling falls
                // inside it.
                const auto start = bench::Clock::now();
                ::SendMessageW(window.hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
                return bench::Milliseconds(bench::Clock::now() - start);
            },
            [&] {
                FillBaseline(list, listed);
                HDROP drop = testshared::MakeDropBlock(dropped);
                const auto start = bench::Clock::now();
                BaselineDrop(drop, list);
                return bench::Milliseconds(bench::Clock::now() - start);
            });
        std::error_code ignored;
        // Clears the folders and the project file before the next scenario; the error_code
        // overload reports a failure there instead of throwing.
        std::filesystem::remove_all(folder, ignored);
    }
    return 0;
}
