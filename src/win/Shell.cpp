#include "win/Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <vector>

#include "core/DetachedWork.h"
#include "core/ProgramCommandLine.h"
#include "win/FileSystem.h"
#include "win/UniqueHandle.h"

namespace win {

std::wstring DocumentsFolder() {
    // The path is allocated even when the call fails, and freed either way.
    UniqueCoTaskMemory<wchar_t> path;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, path.put())) || !path) return {};
    return path.get();
}

std::wstring LogFolder() {
    UniqueCoTaskMemory<wchar_t> local;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, local.put())) || !local) return {};
    std::wstring folder = local.get();
    // Each level in turn: the ones that exist already are fine.
    for (const wchar_t* level : {L"\\Quorvane", L"\\Kestomar", L"\\Logs"}) {
        folder += level;
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return folder;
}

std::wstring TemporaryFolder() {
    // The folder can be longer than MAX_PATH; the answer says how much room it needs.
    std::wstring folder(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) return {};
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length + 1);
    }
}

std::wstring CreateTemporaryFile(const std::wstring& prefix) {
    // GetTempFileName takes folders of up to MAX_PATH - 14 characters only:
    // the same kind of name, made for a temporary folder of any length.
    const std::wstring folder = TemporaryFolder();
    if (folder.empty()) return {};
    return CreateUniqueFile(folder, prefix);
}

std::vector<std::wstring> CommandLineArguments() {
    std::vector<std::wstring> arguments;
    // Most starts have none; the split would load the shell's library for them.
    if (!core::HasProgramArguments(::GetCommandLineW())) return arguments;
    int count = 0;
    UniqueLocalMemory<LPWSTR> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv.get()[i]);
    return arguments;
}

std::wstring ProgramFilesFolder() {
    // Read-only: the machine's key is not writable for ordinary users, and a
    // value of another type simply means "unknown" here.
    constexpr const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    DWORD bytes = 0;
    const DWORD types = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, L"ProgramFilesDir", types, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return {};
    std::wstring folder(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(folder.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, L"ProgramFilesDir", types, nullptr, folder.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    folder.resize(wcsnlen(folder.c_str(), folder.size()));
    return folder;
}

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::wstring> ReadFileVersion(const std::wstring& executable) {
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(executable.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<BYTE> data(size);
    if (!::GetFileVersionInfoW(executable.c_str(), 0, size, data.data())) return std::nullopt;

    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT translationBytes = 0;
    if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                          &translationBytes) ||
        translationBytes < sizeof(Translation))
        return std::nullopt;

    wchar_t query[64];
    swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", translations[0].language,
             translations[0].codePage);
    wchar_t* text = nullptr;
    UINT textLength = 0;
    if (!::VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&text), &textLength) || !text)
        return std::nullopt;
    return std::wstring(text);
}

namespace {
std::atomic<int> recentDocumentsBeingAdded{0};
}

void AddToRecentDocuments(const std::wstring& path) {
    // The shell writes a shortcut, which can take a noticeable moment, and
    // for a document on a share a look-up there: never on the window's thread. Nothing waits for it, the end of
    // the program included; a shortcut not written then is only not listed.
    ++recentDocumentsBeingAdded;
    const bool started = core::StartDetached(
        [path] {
            {
                const ComInit com;
                ::SHAddToRecentDocs(SHARD_PATHW, path.c_str());
            }
            --recentDocumentsBeingAdded;
        },
        // No thread to spare: the document is not listed, which is no
        // reason to report the open or save that asked as failed.
        core::IfNoThread::GoWithout);
    if (!started) --recentDocumentsBeingAdded;
}

bool RecentDocumentsBeingAdded() { return recentDocumentsBeingAdded.load() != 0; }

void ShellOpen(const std::wstring& file, const wchar_t* parameters, ULONG extraMask) {
    SHELLEXECUTEINFOW request{sizeof(request)};
    request.fMask = SEE_MASK_FLAG_NO_UI | extraMask;
    request.lpVerb = L"Open";
    request.lpFile = file.c_str();
    request.lpParameters = parameters;
    request.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExW(&request);
    // Nobody waits for the program, so a handle asked for is released at once.
    UniqueKernelHandle process(request.hProcess);
}

// No process handle is asked for: the request is independent of any copy-tool launch.
void OpenWebAddress(const std::wstring& address) { ShellOpen(address); }

}  // namespace win
