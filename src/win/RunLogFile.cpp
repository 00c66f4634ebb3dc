/*
 * Writes a run's log line by line into a new file and deletes surplus logs from the folder.
 * Failures while writing are remembered in a flag rather than raised, and failures while pruning
 * are ignored.
 */
#include "win/RunLogFile.h"

#include <windows.h>

#include <vector>

#include "core/RunLogFiles.h"
#include "core/TextEncoding.h"

namespace win {
namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    // A write that stores only part of the bytes counts as failed.
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

RunLogFile::RunLogFile(const std::wstring& folder, const std::wstring& name) noexcept {
    if (folder.empty()) return;
    try {
        // Set before the file is made, so path() names it even when that fails. CREATE_NEW refuses
        // a name already taken, so an earlier log is not overwritten.
        path_ = folder + L"\\" + name;
        // Others may read it while the run goes on.
        file_.reset(::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        whole_ = file_ && WriteAll(file_.get(), "\xEF\xBB\xBF");
    } catch (...) {
        whole_ = false;
    }
}

void RunLogFile::writeLine(std::wstring_view line) noexcept {
    if (!file_) return;
    try {
        // One failed line clears the flag for good, though later lines are still tried.
        if (!WriteAll(file_.get(), core::EncodeUtf8(line) + "\r\n")) whole_ = false;
    } catch (...) {
        whole_ = false;
    }
}

void PruneRunLogs(const std::wstring& folder) noexcept {
    if (folder.empty()) return;
    try {
        std::vector<core::LogFileEntry> files;
        WIN32_FIND_DATAW found{};
        UniqueFindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (!find) return;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            // The size comes in two halves: high 1 and low 5 make 4294967301 bytes.
            files.push_back({found.cFileName, (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow});
        } while (::FindNextFileW(find.get(), &found));
        // A log another run still writes goes once that run closes it.
        for (const std::wstring& name : core::RunLogsToPrune(std::move(files))) {
            std::wstring path = folder;
            path += L'\\';
            path += name;
            ::DeleteFileW(path.c_str());
        }
    } catch (...) {
    }
}

}  // namespace win
