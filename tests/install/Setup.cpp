/*
 * Drives the setup program from outside and reads back what it left on the machine: files,
 * registry values, the shortcut and running processes. Install and uninstall both go through
 * runAndWait, which hands back the exit code, and uninstallSilently takes its command from the
 * programs-list entry that an install wrote. Lookups report an absent key or value as an ordinary
 * result, while steps a test cannot go on without throw HarnessError. removeLeftovers brings the
 * machine back to a state with nothing installed, whatever a test left behind.
 */
#include "Setup.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>
#include <wrl/client.h>

#include <cwctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/AppProcess.h"
#include "win/UniqueHandle.h"

using e2e::HarnessError;
using e2e::lastErrorText;

namespace install {
namespace {

// KF_FLAG_CREATE makes the folder if the profile does not have it yet. The shell's string is
// copied and then freed before the failure check, so the throw does not leak it.
std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
    std::filesystem::path folder = SUCCEEDED(result) ? path : L"";
    ::CoTaskMemFree(path);
    if (FAILED(result)) throw HarnessError(L"known folder not found");
    return folder;
}

std::wstring lower(std::wstring text) {
    for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

std::filesystem::path installFolder() { return knownFolder(FOLDERID_LocalAppData) / L"Programs" / L"Kestomar"; }
std::filesystem::path installedExe() { return installFolder() / L"Kestomar.exe"; }
std::filesystem::path startMenuShortcut() { return knownFolder(FOLDERID_Programs) / L"Kestomar.lnk"; }

// Wine shows the Unix root as drive Z:, so /build/setup.exe becomes Z:\build\setup.exe. The path
// must be absolute for this to hold.
std::filesystem::path fromBuild(const char* unixPath) {
    return std::filesystem::path(L"Z:" + std::filesystem::path(unixPath).wstring()).make_preferred();
}

DWORD runAndWait(const std::wstring& commandLine, e2e::Timeout timeout) {
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own.
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        throw HarnessError(lastErrorText(L"could not run " + commandLine));
    // Owned from here on, so both handles are closed on the throwing path too.
    win::UniqueKernelHandle process(info.hProcess);
    win::UniqueKernelHandle thread(info.hThread);
    // Only the started process is ended on a timeout; children it started itself keep running.
    if (::WaitForSingleObject(process.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        throw HarnessError(L"did not end in time: " + commandLine);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return code;
}

// The exit code is returned and not checked, because a refused install is a result that tests look
// for.
DWORD installSilently(const std::filesystem::path& setup) {
    return runAndWait(e2e::buildCommandLine(setup, {L"/S"}));
}

void uninstallSilently() {
    const auto command = readString(HKEY_CURRENT_USER, UninstallKey, L"QuietUninstallString");
    if (!command) throw HarnessError(L"no QuietUninstallString in the programs list");
    const DWORD code = runAndWait(*command);
    if (code != 0) throw HarnessError(L"the uninstaller ended with code " + std::to_wstring(code));
    // The programs-list entry is the last thing it removes.
    e2e::require(
        [] { return !std::filesystem::exists(installFolder()) && !keyExists(HKEY_CURRENT_USER, UninstallKey); },
        L"the uninstaller finished", std::chrono::seconds{30});
}

// The uninstaller goes first, while its entry and files still exist; the steps after it clear what
// it left, or everything if it failed. Finding nothing to remove is no error.
void removeLeftovers() {
    if (readString(HKEY_CURRENT_USER, UninstallKey, L"QuietUninstallString") &&
        std::filesystem::exists(installedExe())) {
        try {
            uninstallSilently();
        } catch (const HarnessError&) {
            // Removed by hand below.
        }
    }
    // The machine-wide keys are included because copyToMachine puts the file type there.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        deleteTree(root, UninstallKey);
        deleteTree(root, ExtensionKey);
        deleteTree(root, ProgIdKey);
    }
    std::error_code ignored;
    std::filesystem::remove_all(installFolder(), ignored);
    std::filesystem::remove(startMenuShortcut(), ignored);
}

// Empty when the value is missing or is not a REG_SZ; an empty name reads the key's default value.
// The first call only asks for the size. Sizes are in bytes with the ending NUL: "abc" gives 8, so
// 4 characters, cut to 3 by the loop below.
std::optional<std::wstring> readString(HKEY root, const std::wstring& key, const std::wstring& name) {
    DWORD bytes = 0;
    if (::RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
}

bool keyExists(HKEY root, const std::wstring& key) {
    win::UniqueHKey opened;
    return ::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put()) == ERROR_SUCCESS;
}

std::vector<std::wstring> subkeys(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> names;
    win::UniqueHKey opened;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put()) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Holds the buffer size going in and the name's length coming out, so it must be set again
        // for each key.
        DWORD length = 256;
        if (::RegEnumKeyExW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

// Adds to a target key that already exists: values there that the source lacks are kept.
void copyToMachine(const std::wstring& key) {
    win::UniqueHKey source;
    win::UniqueHKey target;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, source.put()) != ERROR_SUCCESS)
        throw HarnessError(L"no key HKCU\\" + key);
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, target.put(),
                          nullptr) != ERROR_SUCCESS)
        throw HarnessError(L"cannot create HKLM\\" + key);
    if (::RegCopyTreeW(source.get(), nullptr, target.get()) != ERROR_SUCCESS)
        throw HarnessError(L"cannot copy HKCU\\" + key);
}

void deleteTree(HKEY root, const std::wstring& key) { ::RegDeleteTreeW(root, key.c_str()); }

std::filesystem::path shortcutTarget(const std::filesystem::path& link) {
    // Declared before the COM pointers, so that they are released before COM is closed.
    win::ComInit com;
    Microsoft::WRL::ComPtr<IShellLinkW> shellLink;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shellLink))) ||
        FAILED(shellLink.As(&file)) || FAILED(file->Load(link.c_str(), STGM_READ)))
        throw HarnessError(L"cannot read the shortcut " + link.wstring());
    wchar_t target[MAX_PATH] = L"";
    if (FAILED(shellLink->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)))
        throw HarnessError(L"the shortcut names no file: " + link.wstring());
    return target;
}

std::vector<DWORD> processesNamed(const std::wstring& name) {
    std::vector<DWORD> found;
    // A failed snapshot is INVALID_HANDLE_VALUE and not null, hence the different handle traits.
    win::UniqueHandle<win::InvalidValueHandleTraits<&::CloseHandle>> snapshot(
        ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) throw HarnessError(lastErrorText(L"no process snapshot"));
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
        if (lower(entry.szExeFile) == lower(name)) found.push_back(entry.th32ProcessID);
    return found;
}

std::filesystem::path processImage(DWORD pid) {
    win::UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) throw HarnessError(lastErrorText(L"cannot open process " + std::to_wstring(pid)));
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process.get(), 0, path, &length))
        throw HarnessError(lastErrorText(L"no image name"));
    return std::wstring(path, length);
}

// Version strings are filed under a language and code page, so the first pair in the translation
// table is read to build the query: 0x0409 and 0x04b0 give \StringFileInfo\040904b0\FileVersion.
std::wstring fileVersion(const std::filesystem::path& exe) {
    DWORD ignored = 0;
    std::vector<BYTE> data(::GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    if (data.empty() || !::GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        throw HarnessError(L"no version resource in " + exe.wstring());
    WORD* translation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                          &length) ||
        length < 2 * sizeof(WORD))
        throw HarnessError(L"no translation in " + exe.wstring());
    wchar_t query[64];
    swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
    wchar_t* version = nullptr;
    if (!::VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&version), &length))
        throw HarnessError(L"no FileVersion in " + exe.wstring());
    // Points into the data block, so it is copied into the returned string before the block goes.
    return version;
}

// Binary mode keeps line ends and control characters as they are, so two files can be compared
// byte for byte.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw HarnessError(L"cannot read " + file.wstring());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace install
