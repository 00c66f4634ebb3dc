#pragma once
// A small drive of its own: a tmpfs mounted over a test folder, so that a save
// meets a real "disk full", or a drive where no file can be created. Mounting needs root (as CI has); without it the
// drive is not ready and the test says why it cannot run.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/UnixPath.h"
#include "shared/WaitUntil.h"

namespace uitest {

class SmallDrive {
public:
    SmallDrive(const std::wstring& folder, unsigned kibibytes) : folder_(folder) {
        unixFolder_ = testshared::UnixPathOf(folder);
        if (unixFolder_.empty()) {
            reason_ = "the test folder has no Unix path (not running under Wine)";
            return;
        }
        mounted_ = runShell("mount -t tmpfs -o size=" + std::to_string(kibibytes) + "k kestomar-test '" +
                            unixFolder_ + "'");
        if (!mounted_) reason_ = "cannot mount a " + std::to_string(kibibytes) + " KiB tmpfs here (needs root)";
    }
    ~SmallDrive() {
        if (mounted_) runShell("umount -l '" + unixFolder_ + "'");
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool ready() const { return mounted_; }
    const std::string& whyNotReady() const { return reason_; }
    std::wstring file(const std::wstring& name) const { return folder_ + L"\\" + name; }
    // Where the drive is mounted on the host, for giving it a drive letter of its own.
    const std::string& unixFolder() const { return unixFolder_; }

    // Mounts the drive again read-only, as a write-protected stick is: files
    // stay readable, none can be created. False when that could not be done
    // (the remount is refused while any file on the drive is open for writing).
    bool makeReadOnly() const { return mounted_ && runShell("mount -o remount,ro '" + unixFolder_ + "'"); }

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
    // Runs a shell command on the host; true when it succeeded. Wine starts a
    // Unix program from CreateProcessW but hands back no process to wait for,
    // so the command leaves its exit status in a file beside the drive's
    // folder, written whole under another name and then renamed.
    bool runShell(const std::string& script) const {
        const std::string number = std::to_string(++shellRuns_);
        const std::string status = unixFolder_ + ".status" + number;
        const std::wstring statusFile = folder_ + L".status" + std::wstring(number.begin(), number.end());
        const std::string report = "echo $? >'" + status + ".part' && mv '" + status + ".part' '" + status + "'";
        if (!startShell(script + " 2>/dev/null; " + report)) return false;
        std::string answer;
        const bool answered = waitFor([&] {
            std::ifstream in{std::filesystem::path(statusFile)};
            return in && std::getline(in, answer);
        });
        ::DeleteFileW(statusFile.c_str());
        return answered && answer == "0";
    }

    static bool startShell(const std::string& script) {
        std::wstring command = L"Z:\\bin\\sh -c \"";
        for (char c : script) command.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        command += L"\"";
        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return false;
        if (info.hThread != nullptr) ::CloseHandle(info.hThread);
        if (info.hProcess != nullptr) ::CloseHandle(info.hProcess);
        return true;
    }

    // A process start can take seconds on a busy machine; a command that ran
    // answers at once.
    template <typename F>
    static bool waitFor(F done) {
        return testshared::WaitUntil(done, std::chrono::seconds(30), [] { ::Sleep(50); });
    }

    std::wstring folder_;
    std::string unixFolder_;
    std::string reason_;
    bool mounted_ = false;
    mutable unsigned shellRuns_ = 0;
};

}  // namespace uitest
