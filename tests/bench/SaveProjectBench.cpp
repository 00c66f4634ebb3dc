// What saving a large project costs against the unavoidable work: writing the
// same bytes once. Kestomar's save and the plain write take turns in the same
// run, so that only their ratio counts on a busy machine.
//
// Kestomar's side is the whole save the main window makes (WriteProject: the
// store's memory copy updated, the bytes made, written beside the file,
// flushed and swapped in). The baseline creates (truncates) one file, writes
// the bytes that save produced in one WriteFile and flushes them: the flush
// belongs to the unavoidable work, since a save that may not lose the old file
// must have the new one on disk before it takes the old one's place. The
// temporary name and the swap are Kestomar's own cost.
//
// Opening is timed too (read, decode and parse of the saved file, then the
// Source lines read out), to show that it stays linear in the entries.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/IniProjectStore.h"
#include "core/ProjectFile.h"
#include "core/ProjectNames.h"
#include "win/AnsiCodePage.h"
#include "win/FileSystem.h"
#include "win/UniqueHandle.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    std::vector<double> milliseconds;
    double median() {
        std::sort(milliseconds.begin(), milliseconds.end());
        return milliseconds[milliseconds.size() / 2];
    }
    double min() const { return *std::min_element(milliseconds.begin(), milliseconds.end()); }
    double max() const { return *std::max_element(milliseconds.begin(), milliseconds.end()); }
};

template <typename F>
double timed(F&& body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
void writeAndFlush(const std::wstring& path, const std::string& bytes) {
    win::UniqueFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !::FlushFileBuffers(file.get())) {
        std::printf("the baseline could not write %ls\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int wmain() {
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

        Times kestomar;
        Times baseline;
        const int runs = count >= 100000 ? 7 : 15;
        for (int run = 0; run < runs; ++run) {
            kestomar.milliseconds.push_back(timed([&] { core::WriteProject(store, L"C:\\Data", sources); }));
            baseline.milliseconds.push_back(timed([&] { writeAndFlush(plainPath, bytes); }));
        }
        if (files.readAll(projectPath).value() != bytes) {
            std::printf("save N=%zu: the saved file differs from the first save\n", count);
            return 1;
        }
        const double x = kestomar.median();
        const double y = baseline.median();
        std::printf(
            "save N=%zu: kestomar median %.2f ms (min %.2f, max %.2f), baseline median %.2f ms (min %.2f, max "
            "%.2f), ratio %.2f\n",
            count, x, kestomar.min(), kestomar.max(), y, baseline.min(), baseline.max(), x / y);
        Times open;
        for (int run = 0; run < runs; ++run) {
            open.milliseconds.push_back(timed([&] {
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
    }
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
