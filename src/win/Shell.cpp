#include "win/Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "core/ProgramCommandLine.h"
#include "win/UniqueHandle.h"

namespace win {

std::wstring DocumentsFolder() {
    // The path is allocated even when the call fails, and freed either way.
    UniqueCoTaskMemory<wchar_t> path;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, path.put())) || !path) return {};
    return path.get();
}

std::wstring CreateTemporaryFile(const std::wstring& prefix) {
    wchar_t folder[MAX_PATH + 1] = {};
    DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return {};
    wchar_t file[MAX_PATH + 1] = {};
    if (!::GetTempFileNameW(folder, prefix.c_str(), 0, file)) return {};
    return file;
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
