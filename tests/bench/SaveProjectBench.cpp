// What saving a large project costs against the unavoidable work: writing the
// same bytes once. Kestomar's save and the plain write take turns in the same
// run, so that only their ratio counts on a busy machine.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <cstdio>
#include <string>
#include <vector>

#include "core/IniProjectStore.h"
#include "core/ProjectFile.h"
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

}  // namespace

// The unavoidable work: the same bytes written in place, no temporary file, no swap.
void writePlainFile(const std::wstring& path, const std::string& bytes) {
    win::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create the baseline file");
    win::WriteAll(file.get(), bytes, L"Writing \"" + path + L"\"");
}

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
            baseline.milliseconds.push_back(timed([&] { writePlainFile(plainPath, bytes); }));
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
        std::fflush(stdout);
        ::DeleteFileW(projectPath.c_str());
        ::DeleteFileW(plainPath.c_str());
    }
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
