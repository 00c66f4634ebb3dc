#pragma once
// A small drive of its own: a tmpfs mounted over a test folder, so that a save
// meets a real "disk full", or a drive where no file can be created. Mounting needs root (as CI has); without it the
// drive is not ready and the test says why it cannot run.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/WaitUntil.h"

namespace uitest {

class SmallDrive {
public:
    SmallDrive(const std::wstring& folder, unsigned kibibytes) : folder_(folder) {
        unixFolder_ = unixPath(folder);
        if (unixFolder_.empty()) {
            reason_ = "the test folder has no Unix path (not running under Wine)";
            return;
        }
        const ULONGLONG size = ULONGLONG{kibibytes} * 1024;
        if (startShell("mount -t tmpfs -o size=" + std::to_string(kibibytes) + "k kestomar-test '" + unixFolder_ +
                       "'")) {
            mounted_ = waitFor([&] { return freeBytes() <= size; });
        }
        if (!mounted_) reason_ = "cannot mount a " + std::to_string(kibibytes) + " KiB tmpfs here (needs root)";
    }
    ~SmallDrive() {
        if (!mounted_) return;
        // Only the mount's own size tells that it is gone again.
        const ULONGLONG size = freeBytes() + 1024 * 1024;
        if (startShell("umount -l '" + unixFolder_ + "'")) waitFor([&] { return freeBytes() > size; });
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool ready() const { return mounted_; }
    const std::string& whyNotReady() const { return reason_; }
    std::wstring file(const std::wstring& name) const { return folder_ + L"\\" + name; }
    // Where the drive is mounted on the host, for giving it a drive letter of its own.
    const std::string& unixFolder() const { return unixFolder_; }

    // Mounts the drive again read-only, as a write-protected stick is: files
    // stay readable, none can be created. False when that could not be done.
    bool makeReadOnly() const {
        if (!mounted_ || !startShell("mount -o remount,ro '" + unixFolder_ + "'")) return false;
        return waitFor([&] {
            const std::wstring probe = file(L"probe.tmp");
            HANDLE created = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (created == INVALID_HANDLE_VALUE) return true;
            ::CloseHandle(created);
            ::DeleteFileW(probe.c_str());
            return false;
        });
    }

    ULONGLONG freeBytes() const {
        ULARGE_INTEGER available{};
        ::GetDiskFreeSpaceExW((folder_ + L"\\").c_str(), &available, nullptr, nullptr);
        return available.QuadPart;
    }
    // Fills the drive until only about this much room is left.
    void leaveFree(ULONGLONG bytes) const {
        const ULONGLONG available = freeBytes();
        if (available <= bytes) return;
        std::ofstream filler(std::filesystem::path(file(L"filler.bin")), std::ios::binary);
        filler << std::string(static_cast<std::size_t>(available - bytes), 'f');
    }

private:
    // Wine's own export, looked up so that nothing else depends on it.
    static std::string unixPath(const std::wstring& windowsPath) {
        using ToUnix = char*(CDECL*)(const WCHAR*);
        const auto toUnix = reinterpret_cast<ToUnix>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        if (toUnix == nullptr) return {};
        char* path = toUnix(windowsPath.c_str());
        if (path == nullptr) return {};
        std::string result = path;
        ::HeapFree(::GetProcessHeap(), 0, path);
        return result;
    }

    // Wine starts a Unix program from CreateProcessW, but hands back no
    // process to wait for: its effect is what tells that it has run.
    static bool startShell(const std::string& script) {
        std::wstring command = L"Z:\\bin\\sh -c \"";
        for (char c : script) command.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        command += L" 2>/dev/null\"";
        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return false;
        if (info.hThread != nullptr) ::CloseHandle(info.hThread);
        if (info.hProcess != nullptr) ::CloseHandle(info.hProcess);
        return true;
    }

    template <typename F>
    static bool waitFor(F done) {
        return testshared::WaitUntil(done, std::chrono::milliseconds(5000), [] { ::Sleep(50); });
    }

    std::wstring folder_;
    std::string unixFolder_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace uitest
