#pragma once
// The stand-in copy tool for end-to-end tests: installed where Kestomar looks
// for TeraCopy by default, recording into a folder of the test's own.
// Installing is idempotent (other tests delete the file to test its absence).

#include <windows.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/Wait.h"

namespace e2e {

inline constexpr const wchar_t* CopyToolPath = L"C:\\Program Files\\TeraCopy\\TeraCopy.exe";
inline constexpr const wchar_t* CopyToolSummaryCaption = L"TeraCopy (stand-in)";

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the tool built beside the tests to the default location, unless the
// same tool is already there.
inline void installCopyTool() {
    const std::filesystem::path target = CopyToolPath;
    const std::filesystem::path built = testExecutableFolder() / L"TeraCopy.exe";
    if (std::filesystem::exists(target) && readBytes(target) == readBytes(built)) return;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(built, target, std::filesystem::copy_options::overwrite_existing);
}

// Ends every copy tool still running (the ones started with /NoClose wait
// for their summary to be closed).
inline void endCopyTools() {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, L"TeraCopy.exe") != 0) continue;
        if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 5000);
            ::CloseHandle(process);
        }
    }
    ::CloseHandle(snapshot);
}

// What one start of the tool received and did.
struct CopyToolRecord {
    std::string parameters;  // UTF-8, as received after the program name
    std::string listFile;    // the list file's bytes, read at the start
    std::string paths;       // the folders the tool read from it, UTF-8, each line ended by CR LF
    std::string result;      // the summary, ending in "done"
};

// Makes the tool record into the folder (the environment passes to Kestomar
// and from it to the tool).
class CopyToolRecords {
public:
    explicit CopyToolRecords(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        ::SetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", folder_.c_str());
    }
    ~CopyToolRecords() {
        ::SetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", nullptr);
        endCopyTools();
    }
    CopyToolRecords(const CopyToolRecords&) = delete;
    CopyToolRecords& operator=(const CopyToolRecords&) = delete;

    // The n-th start (from 1), once its work is done; throws when it never comes.
    CopyToolRecord waitFor(int n, Timeout timeout = DefaultTimeout) const {
        wchar_t stem[16];
        swprintf(stem, 16, L"%04d", n);
        const auto base = folder_ / stem;
        const auto resultPath = std::filesystem::path(base.wstring() + L"-result.txt");
        require([&] { return readBytes(resultPath).find("done") != std::string::npos; },
                L"the copy tool's record " + std::wstring(stem), timeout);
        return {readBytes(base.wstring() + L"-command.txt"), readBytes(base.wstring() + L"-list.bin"),
                readBytes(base.wstring() + L"-paths.txt"), readBytes(resultPath)};
    }
    // The folders the n-th start (from 1) read from its list, as soon as it
    // has read them, before its work is done; throws when they never come.
    std::string waitForPaths(int n, Timeout timeout = DefaultTimeout) const {
        wchar_t stem[16];
        swprintf(stem, 16, L"%04d", n);
        const auto path = folder_ / (std::wstring(stem) + L"-paths.txt");
        require([&] { return std::filesystem::exists(path); }, L"the folders the copy tool read", timeout);
        return readBytes(path);
    }
    // Number of starts so far.
    int count() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().wstring().ends_with(L"-command.txt")) ++n;
        return n;
    }
    // The summaries that tools started with /NoClose keep open.
    static std::vector<HWND> summaries() {
        std::vector<HWND> found;
        for (HWND w = ::FindWindowW(nullptr, CopyToolSummaryCaption); w;
             w = ::FindWindowExW(nullptr, w, nullptr, CopyToolSummaryCaption))
            if (::IsWindowVisible(w)) found.push_back(w);
        return found;
    }
    // Waits until that many summaries are open; throws when they do not come.
    static void requireSummaries(std::size_t count) {
        require([&] { return summaries().size() == count; },
                L"the copy tool's summaries: " + std::to_wstring(count));
    }

private:
    std::filesystem::path folder_;
};

}  // namespace e2e
