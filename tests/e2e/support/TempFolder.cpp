#include "support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/Wait.h"

namespace e2e {

TempFolder::TempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    if (!::GetTempPathW(MAX_PATH + 1, temp)) throw HarnessError(lastErrorText(L"No temp folder"));
    path_ = std::filesystem::path(temp) / L"kestomar-e2e" / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;  // a file still open elsewhere must not turn into a crash here
    std::filesystem::remove_all(path_, ignored);
    // The shared parent goes with the last test's folder; a folder still in it
    // (a test running in another process) keeps it, as removing a folder that
    // is not empty fails.
    std::filesystem::remove(path_.parent_path(), ignored);
}

std::filesystem::path TempFolder::writeFile(const std::filesystem::path& relative, const std::string& bytes) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw HarnessError(L"Cannot write " + full.wstring());
    return full;
}

std::filesystem::path TempFolder::makeFolder(const std::filesystem::path& relative) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full);
    return full;
}

std::string TempFolder::readFile(const std::filesystem::path& relative) const {
    const auto full = path_ / relative;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw HarnessError(L"Cannot read " + full.wstring());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::wstring> TempFolder::list(const std::filesystem::path& relative) const {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace e2e
