// A stand-in for the copy tool Kestomar starts: it records what it was given
// (the parameters and the list file's bytes, read at once) and then really
// copies, moves or compares the listed folders into the target's root.
//
// Records go to the folder named by KESTOMAR_COPYTOOL_LOG, else to
// "received" beside this executable, as NNNN-command.txt (the parameters,
// UTF-8), NNNN-list.bin (the list file as read), NNNN-paths.txt (the folders
// read from it, UTF-8, one a line) and, once the work is done,
// NNNN-result.txt (the summary, UTF-8, ending in "done"). The list file is
// read as UTF-16LE when it starts with its byte-order mark, else as ANSI.
//
// Tests steer it through the environment (which passes from the test to
// Kestomar and on to the tool):
// - KESTOMAR_COPYTOOL_LEAVE: file names, separated by ";", that it does not
//   copy or move (letter case ignored);
// - KESTOMAR_COPYTOOL_EXIT: the exit code it ends with, in decimal;
// - KESTOMAR_COPYTOOL_READ_AFTER: milliseconds it waits after its start
//   before it reads the list file, as a tool slow to start does;
// - KESTOMAR_COPYTOOL_HANDOFF: when a copy of the tool started with the one
//   parameter "/Serve" is waiting, the job is handed to it and this copy
//   ends at once (its record's result says "handed over").
// A copy started with "/Serve" waits (at most a minute) for one job handed
// to it, waits a second more, does that job as above and ends.

#include <windows.h>

#include <string>
#include <vector>

#include "Arguments.h"

namespace {

using copytool::Existing;

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                          nullptr);
    return bytes;
}

std::wstring fromAnsi(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

bool readFile(const std::wstring& path, std::string& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD read = 0;
    bytes.clear();
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    ::CloseHandle(file);
    return true;
}

bool writeFile(const std::wstring& path, const std::string& bytes, DWORD disposition) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size();
}

std::wstring recordFolder() {
    wchar_t configured[MAX_PATH + 1] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", configured, MAX_PATH + 1);
    if (length > 0 && length <= MAX_PATH) return configured;
    wchar_t self[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    std::wstring folder = self;
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + L"received";
}

// Claims the next free record number; two tools started at once get different ones.
std::wstring claimRecord(const std::wstring& folder, const std::string& parameters) {
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int n = 1; n < 10000; ++n) {
        wchar_t stem[16];
        swprintf(stem, 16, L"%04d", n);
        const std::wstring base = folder + L"\\" + stem;
        if (writeFile(base + L"-command.txt", parameters, CREATE_NEW)) return base;
        if (::GetLastError() != ERROR_FILE_EXISTS) return {};
    }
    return {};
}

struct Attributes {
    bool exists = false;
    bool directory = false;
    ULONGLONG size = 0;
    ULONGLONG written = 0;
};

Attributes attributesOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    Attributes a;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return a;
    a.exists = true;
    a.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    a.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    a.written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return a;
}

std::wstring freeNumberedPath(const std::wstring& folder, const std::wstring& name) {
    for (int n = 1;; ++n) {
        std::wstring candidate = folder + L"\\" + copytool::NumberedName(name, n);
        if (!attributesOf(candidate).exists) return candidate;
    }
}

std::wstring environment(const wchar_t* name) {
    wchar_t value[4096] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

// The file names a test asked the tool to leave where they are.
std::vector<std::wstring> namesToLeave() {
    std::vector<std::wstring> names;
    const std::wstring joined = environment(L"KESTOMAR_COPYTOOL_LEAVE");
    std::size_t from = 0;
    while (from <= joined.size()) {
        std::size_t end = joined.find(L';', from);
        if (end == std::wstring::npos) end = joined.size();
        if (end > from) names.push_back(joined.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

class Job {
public:
    Job(std::wstring operation, Existing rule) : operation_(std::move(operation)), rule_(rule), leave_(namesToLeave()) {}

    void folder(const std::wstring& source, const std::wstring& target) {
        if (!test() && !::CreateDirectoryW(target.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            problem(L"cannot create " + target);
            return;
        }
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW((source + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring from = source + L"\\" + name, to = target + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                folder(from, to);
            else
                file(from, to, target, name);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        if (move()) ::RemoveDirectoryW(source.c_str());  // stays when something was left behind
    }

    std::vector<std::wstring> summary;
    int files = 0, skipped = 0, differ = 0, errors = 0, left = 0;

private:
    bool test() const { return _wcsicmp(operation_.c_str(), L"Test") == 0; }
    bool move() const { return _wcsicmp(operation_.c_str(), L"Move") == 0; }
    void problem(const std::wstring& text) {
        ++errors;
        summary.push_back(L"error: " + text);
    }

    void file(const std::wstring& from, const std::wstring& to, const std::wstring& folder, const std::wstring& name) {
        for (const std::wstring& leftName : leave_)
            if (_wcsicmp(leftName.c_str(), name.c_str()) == 0) {
                ++left;
                summary.push_back(L"left: " + from);
                return;
            }
        const Attributes source = attributesOf(from), target = attributesOf(to);
        if (test()) {
            std::string a, b;
            if (!target.exists || !readFile(from, a) || !readFile(to, b) || a != b) {
                ++differ;
                summary.push_back(L"differs: " + to);
            } else {
                ++files;
            }
            return;
        }
        std::wstring destination = to;
        if (target.exists) {
            switch (rule_) {
            case Existing::Skip: ++skipped; return;
            case Existing::Overwrite: break;
            case Existing::OverwriteOlder:
                if (target.written >= source.written) {
                    ++skipped;
                    return;
                }
                break;
            case Existing::OverwriteDiffSize:
                if (target.size == source.size) {
                    ++skipped;
                    return;
                }
                break;
            case Existing::RenameCopied: destination = freeNumberedPath(folder, name); break;
            case Existing::RenameDestination:
                if (!::MoveFileW(to.c_str(), freeNumberedPath(folder, name).c_str())) {
                    problem(L"cannot rename " + to);
                    return;
                }
                break;
            }
        }
        if (!::CopyFileW(from.c_str(), destination.c_str(), FALSE)) {
            problem(L"cannot copy " + from);
            return;
        }
        ++files;
        if (move() && !::DeleteFileW(from.c_str())) problem(L"cannot remove " + from);
    }

    std::wstring operation_;
    Existing rule_;
    std::vector<std::wstring> leave_;
};

std::vector<std::wstring> listLines(const std::string& bytes) {
    return copytool::ListLines(copytool::IsUtf16LeList(bytes) ? copytool::Utf16LeText(bytes) : fromAnsi(bytes));
}

std::wstring lastComponent(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    const std::size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A copy serving others marks itself with this file in the record folder
// and takes a job from the hand-off file there.
std::wstring servingMark() { return recordFolder() + L"\\serving"; }
std::wstring handOffFile() { return recordFolder() + L"\\handoff.bin"; }

// The parameters (UTF-16, ended by a null) followed by the list file's bytes.
bool handOver(const std::wstring& parameters, const std::string& listBytes) {
    if (!attributesOf(servingMark()).exists) return false;
    std::string bytes(reinterpret_cast<const char*>(parameters.c_str()), (parameters.size() + 1) * sizeof(wchar_t));
    bytes += listBytes;
    const std::wstring partial = handOffFile() + L".part";
    return writeFile(partial, bytes, CREATE_ALWAYS) && ::MoveFileExW(partial.c_str(), handOffFile().c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool takeHandedOver(std::wstring& parameters, std::string& listBytes) {
    ::CreateDirectoryW(recordFolder().c_str(), nullptr);
    if (!writeFile(servingMark(), "serving", CREATE_ALWAYS)) return false;
    std::string bytes;
    bool handed = false;
    for (int waited = 0; waited < 60000 && !handed; waited += 20) {
        handed = readFile(handOffFile(), bytes);
        if (!handed) ::Sleep(20);
    }
    ::DeleteFileW(servingMark().c_str());
    if (!handed) return false;
    ::DeleteFileW(handOffFile().c_str());
    const std::size_t end = std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2).find(L'\0');
    if (end == std::wstring_view::npos) return false;
    parameters.assign(reinterpret_cast<const wchar_t*>(bytes.data()), end);
    listBytes = bytes.substr((end + 1) * sizeof(wchar_t));
    ::Sleep(1000);  // the copy that handed over is long gone when this one ends
    return true;
}

int runJob(const std::wstring& parameters, const std::string& listBytes, bool listRead) {
    const copytool::Command command = copytool::ReadCommand(copytool::SplitParameters(parameters));

    const std::wstring record = claimRecord(recordFolder(), utf8(parameters));
    const std::vector<std::wstring> listed = listLines(listBytes);
    if (!record.empty() && listRead) {
        writeFile(record + L"-list.bin", listBytes, CREATE_ALWAYS);
        std::wstring paths;
        for (const std::wstring& path : listed) paths += path + L"\r\n";
        writeFile(record + L"-paths.txt", utf8(paths), CREATE_ALWAYS);
    }

    std::vector<std::wstring> summary = command.problems;
    int errors = static_cast<int>(command.problems.size());
    if (!listRead && !command.listFile.empty()) {
        summary.push_back(L"error: cannot read the list file " + command.listFile);
        ++errors;
    }
    if (errors == 0) {
        Job job(command.operation, *copytool::ExistingRule(command.existing));
        std::wstring target = command.target;
        if (!target.empty() && target.back() == L'\\') target.pop_back();
        for (const std::wstring& source : listed) {
            const std::wstring name = lastComponent(source);
            if (name.empty() || !attributesOf(source).directory) {
                job.summary.push_back(L"error: not a folder: " + source);
                ++job.errors;
                continue;
            }
            job.folder(source, target + L"\\" + name);
            job.summary.push_back(command.operation + L": " + source + L" -> " + target + L"\\" + name);
        }
        summary.insert(summary.end(), job.summary.begin(), job.summary.end());
        summary.push_back(L"files: " + std::to_wstring(job.files) + L", skipped: " + std::to_wstring(job.skipped) +
                          L", different: " + std::to_wstring(job.differ) + L", errors: " +
                          std::to_wstring(job.errors) + L", left: " + std::to_wstring(job.left));
        errors += job.errors + job.differ;
    }

    std::wstring text;
    for (const std::wstring& line : summary) text += line + L"\r\n";
    if (!record.empty()) writeFile(record + L"-result.txt", utf8(text + L"done\r\n"), CREATE_ALWAYS);
    if (!command.close) ::MessageBoxW(nullptr, text.c_str(), L"TeraCopy (stand-in)", MB_OK | MB_ICONINFORMATION);
    const std::wstring exitCode = environment(L"KESTOMAR_COPYTOOL_EXIT");
    if (!exitCode.empty()) return _wtoi(exitCode.c_str());
    return errors == 0 ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring parameters(copytool::ParametersOf(::GetCommandLineW()));
    std::string listBytes;
    if (parameters == L"/Serve") {
        if (!takeHandedOver(parameters, listBytes)) return 2;
        return runJob(parameters, listBytes, true);
    }
    const copytool::Command command = copytool::ReadCommand(copytool::SplitParameters(parameters));
    const std::wstring readAfter = environment(L"KESTOMAR_COPYTOOL_READ_AFTER");
    if (!readAfter.empty()) ::Sleep(static_cast<DWORD>(_wtoi(readAfter.c_str())));
    const bool listRead = !command.listFile.empty() && readFile(command.listFile, listBytes);
    if (!environment(L"KESTOMAR_COPYTOOL_HANDOFF").empty() && listRead && handOver(parameters, listBytes)) {
        const std::wstring record = claimRecord(recordFolder(), utf8(parameters));
        if (!record.empty()) writeFile(record + L"-result.txt", "handed over\r\ndone\r\n", CREATE_ALWAYS);
        return 0;
    }
    return runJob(parameters, listBytes, listRead);
}
