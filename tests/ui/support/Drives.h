#pragma once
// Takes a drive away for the length of a test and gives it back, through
// Wine's mount manager (the system's own drive list changes at once), and
// announces volume changes to a window as the system would. Wine never
// broadcasts them itself.

#include <windows.h>
#include <dbt.h>

#include <string>

namespace uitest {

namespace mountmgr {
// The mount manager's drive description (Wine's layout).
struct UnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};
inline constexpr DWORD DefineUnixDrive = 0x6DC080;  // CTL_CODE('m', 32, METHOD_BUFFERED, read|write)

inline HANDLE Open() {
    return ::CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

inline bool Define(wchar_t letter, UINT type, const std::string& mountPoint) {
    HANDLE manager = Open();
    if (manager == INVALID_HANDLE_VALUE) return false;
    alignas(8) char buffer[sizeof(UnixDrive) + MAX_PATH * 4] = {};
    auto* drive = reinterpret_cast<UnixDrive*>(buffer);
    drive->size = sizeof(UnixDrive);
    drive->type = type;
    drive->letter = letter;
    DWORD size = sizeof(UnixDrive);
    if (!mountPoint.empty()) {
        drive->mountPointOffset = static_cast<USHORT>(size);
        memcpy(buffer + size, mountPoint.c_str(), mountPoint.size() + 1);
        size += static_cast<DWORD>(mountPoint.size() + 1);
    }
    DWORD returned = 0;
    const BOOL ok = ::DeviceIoControl(manager, DefineUnixDrive, buffer, size, nullptr, 0, &returned, nullptr);
    ::CloseHandle(manager);
    return ok != FALSE;
}

// The Unix folder behind a drive of the test prefix (scripts/make-prefix maps
// E: and F: beside the prefix). The mount manager itself only reports the
// drive's own link, which cannot be handed back to it.
inline std::string PrefixDriveFolder(wchar_t letter) {
    char prefix[1024] = {};
    const DWORD length = ::GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof(prefix));
    if (length == 0 || length >= sizeof(prefix)) return {};
    if (letter == L'E') return std::string(prefix) + "-drives/removable";
    if (letter == L'F') return std::string(prefix) + "-drives/network";
    return {};
}
}  // namespace mountmgr

class RemovedDrive {
public:
    explicit RemovedDrive(wchar_t letter)
        : letter_(letter), root_{letter, L':', L'\\', 0}, type_(::GetDriveTypeW(root_)), mountPoint_(mountmgr::PrefixDriveFolder(letter)) {
        removed_ = !mountPoint_.empty() && mountmgr::Define(letter_, DRIVE_NO_ROOT_DIR, "");
    }
    ~RemovedDrive() { putBack(); }
    RemovedDrive(const RemovedDrive&) = delete;
    RemovedDrive& operator=(const RemovedDrive&) = delete;

    bool removed() const { return removed_ && !(::GetLogicalDrives() & (1u << (letter_ - L'A'))); }
    void putBack() {
        if (removed_) mountmgr::Define(letter_, type_, mountPoint_);
        removed_ = false;
    }
    void takeAway() {
        if (!removed_) removed_ = mountmgr::Define(letter_, DRIVE_NO_ROOT_DIR, "");
    }
    wchar_t letter() const { return letter_; }

private:
    wchar_t letter_;
    wchar_t root_[4];
    UINT type_;
    std::string mountPoint_;
    bool removed_ = false;
};

// What the system sends top-level windows when a volume comes or goes.
inline void AnnounceVolume(HWND window, wchar_t letter, bool arrived) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << (letter - L'A');
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, WM_DEVICECHANGE, arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                          reinterpret_cast<LPARAM>(&volume), SMTO_ABORTIFHUNG, 5000, &result);
}

}  // namespace uitest
