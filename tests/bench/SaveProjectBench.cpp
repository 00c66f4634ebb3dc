// What saving a large project costs against the unavoidable work: writing the
// same bytes once. Kestomar's save and the baselines take turns in the same
// run, so that only their ratios count on a busy machine.
//
// Kestomar's side is the whole save the main window makes (WriteProject: the
// store's memory copy updated, the bytes made, written beside the file,
// flushed and swapped in). The plain baseline creates (truncates) one file,
// writes the bytes that save produced in one WriteFile and flushes them: the
// flush belongs to the unavoidable work, since a save that may not lose the
// old file must have the new one on disk before it takes the old one's place.
// The careful baseline does what any save that keeps the old file until the
// new one is whole, and keeps the file's attributes and security, must do:
// the same write and flush into a file beside the target, then ReplaceFileW.
// Against it, what is left is Kestomar's own work (the memory copy, the bytes
// made when it changed, the name of the temporary file, the retry's probe).
//
// A save of the project as it stands finds the memory copy unchanged and
// writes the bytes it made before; a save with the first entry changed
// writes every line of the section again and makes all the bytes afresh.
// Both are timed.
//
// The same save is timed from the main window too, as the user makes it
// right after opening the project from disk: the list's entries taken from
// the window, the save, the caption and the last-copy line shown again, and
// the recent projects updated; against the same plain write and the same
// careful replacement of the window's bytes.
//
// Where a large save's time goes (100,000 entries, timed inside a build):
// the section compared with the list 2 ms, the bytes made 0.5 ms, the file
// written beside, flushed and swapped in 17-31 ms, mostly FlushFileBuffers
// and ReplaceFileW, which the careful replacement pays too.
//
// Opening is timed too (read, decode and parse of the saved file, then the
// Source lines read out), to show that it stays linear in the entries.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchSession.h"
#include "core/IniProjectStore.h"
#include "core/ProjectFile.h"
#include "core/ProjectNames.h"
#include "ui/mainForm.h"
#include "win/AnsiCodePage.h"
#include "win/FileSystem.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring benchFolder() {
    wchar_t folder[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, folder);
    const std::wstring path = std::wstring(folder) + L"kestomar-save-bench\\";
    ::CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

std::vector<std::wstring> entries(std::size_t count) {
    std::vector<std::wstring> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) names.push_back(L"Folder " + std::to_wstring(i) + L" (2024)");
    return names;
}

// One plain write of the bytes, flushed to disk.
void writeAndFlush(const std::wstring& path, const std::string& bytes, DWORD creation = CREATE_ALWAYS) {
    win::UniqueFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get())) {
        std::printf("the baseline could not write %ls\n", path.c_str());
        std::exit(1);
    }
}

// The same bytes written beside the target and put in its place.
void replaceCarefully(const std::wstring& path, const std::wstring& beside, const std::string& bytes) {
    writeAndFlush(beside, bytes, CREATE_NEW);
    if (!::ReplaceFileW(path.c_str(), beside.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        std::printf("the careful baseline could not replace %ls\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int wmain() {
    bench::WindowingSession windowing;
    const bench::KeptSettings keptSettings = bench::KeepProjectSettings();
    ui::TfrmMain window({});
    window.start();
    const std::wstring folder = benchFolder();
    win::AtomicFileAccess files;
    win::AnsiCodePage codePage;
    for (std::size_t count : {1000u, 10000u, 100000u}) {
        const std::vector<std::wstring> sources = entries(count);
        const std::wstring projectPath = folder + L"save-" + std::to_wstring(count) + L".vlpj";
        const std::wstring plainPath = folder + L"plain-" + std::to_wstring(count) + L".vlpj";
        ::DeleteFileW(projectPath.c_str());
        core::IniProjectStore store(files, codePage);
        store.setPath(projectPath);
        core::WriteProject(store, L"C:\\Data", sources);  // creates the file, as a first save does
        const std::string bytes = files.readAll(projectPath).value();

        const std::wstring carefulPath = folder + L"careful-" + std::to_wstring(count) + L".vlpj";
        const std::wstring besidePath = folder + L"careful-" + std::to_wstring(count) + L".tmp";
        writeAndFlush(carefulPath, bytes);

        // A second project whose first entry changes at every save, so that
        // every line of its Source section is written again, as after adding
        // a folder that sorts first. Its bytes are as long as the first's.
        const std::wstring editedPath = folder + L"edited-" + std::to_wstring(count) + L".vlpj";
        ::DeleteFileW(editedPath.c_str());
        core::IniProjectStore editedStore(files, codePage);
        editedStore.setPath(editedPath);
        std::vector<std::wstring> edited = sources;
        core::WriteProject(editedStore, L"C:\\Data", edited);
        const std::wstring firstNames[2] = {L"Folder 0 (2025)", sources.front()};

        bench::Samples kestomar, plain, careful, changed;
        const int runs = count >= 100000 ? 9 : 15;
        int edits = 0;
        // Each takes its turn first, so that none always profits from another's warm caches.
        const std::function<void()> measure[] = {
            [&] { kestomar.ms.push_back(bench::TimeOf([&] { core::WriteProject(store, L"C:\\Data", sources); })); },
            [&] { plain.ms.push_back(bench::TimeOf([&] { writeAndFlush(plainPath, bytes); })); },
            [&] { careful.ms.push_back(bench::TimeOf([&] { replaceCarefully(carefulPath, besidePath, bytes); })); },
            [&] {
                edited.front() = firstNames[edits++ % 2];
                changed.ms.push_back(bench::TimeOf([&] { core::WriteProject(editedStore, L"C:\\Data", edited); }));
            },
        };
        for (int run = 0; run < runs; ++run)
            for (int turn = 0; turn < 4; ++turn) measure[(run + turn) % 4]();
        if (files.readAll(projectPath).value() != bytes) {
            std::printf("save N=%zu: the saved file differs from the first save\n", count);
            return 1;
        }
        bench::Print("save", count, kestomar, plain);
        bench::Print("save against a careful replacement (write beside, flush, ReplaceFileW)", count, kestomar,
                     careful);
        bench::Print("save with the first entry changed", count, changed, plain);
        bench::Print("save with the first entry changed against a careful replacement", count, changed, careful);
        ::DeleteFileW(editedPath.c_str());
        // The window lists the entries sorted, so its file has them in another order.
        window.OpenProject(projectPath);
        window.SaveProject();
        const std::string windowBytes = files.readAll(projectPath).value();
        // Before each save the window opens the project from disk, from one
        // of two copies in turn (the store keeps its memory copy while the
        // path stays the same), so that each save is the user's first after
        // Open: the list just filled, the memory copy just read.
        const std::wstring copies[2] = {projectPath, folder + L"copy-" + std::to_wstring(count) + L".vlpj"};
        ::CopyFileW(copies[0].c_str(), copies[1].c_str(), FALSE);
        int opened = 0;
        bench::Samples fromWindow, windowPlain, windowCareful;
        writeAndFlush(carefulPath, windowBytes);
        const std::function<void()> measureWindow[] = {
            [&] {
                window.OpenProject(copies[opened++ % 2]);
                fromWindow.ms.push_back(bench::TimeOf([&] { window.SaveProject(); }));
            },
            [&] { windowPlain.ms.push_back(bench::TimeOf([&] { writeAndFlush(plainPath, windowBytes); })); },
            [&] {
                windowCareful.ms.push_back(
                    bench::TimeOf([&] { replaceCarefully(carefulPath, besidePath, windowBytes); }));
            },
        };
        for (int run = 0; run < runs; ++run)
            for (int turn = 0; turn < 3; ++turn) measureWindow[(run + turn) % 3]();
        bench::Print("save from the main window, just opened", count, fromWindow, windowPlain);
        bench::Print("save from the main window, just opened, against a careful replacement", count, fromWindow,
                     windowCareful);
        for (const std::wstring& copy : copies) {
            if (files.readAll(copy).value() != windowBytes) {
                std::printf("save N=%zu: the main window's saves differ\n", count);
                return 1;
            }
        }
        ::DeleteFileW(copies[1].c_str());
        bench::Samples open;
        for (int run = 0; run < runs; ++run) {
            open.ms.push_back(bench::TimeOf([&] {
                core::IniProjectStore reader(files, codePage);
                reader.setPath(projectPath);
                if (reader.readSection(core::SourceSection).size() != count) std::exit(1);
            }));
        }
        std::printf("open N=%zu: read and parse median %.2f ms, %.3f us per entry\n", count, open.median(),
                    open.median() * 1000.0 / static_cast<double>(count));
        std::fflush(stdout);
        ::DeleteFileW(projectPath.c_str());
        ::DeleteFileW(plainPath.c_str());
        ::DeleteFileW(carefulPath.c_str());
    }
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
