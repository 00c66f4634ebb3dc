#include "win/Drives.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "core/CopyRun.h"

namespace win {
namespace {

std::wstring trimmed(const std::wstring& text) {
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    const auto last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

bool isExternalDriveType(UINT type) {
    return type == DRIVE_UNKNOWN || type == DRIVE_REMOVABLE || type == DRIVE_REMOTE;
}

}  // namespace

std::uint32_t LogicalDrives() { return ::GetLogicalDrives(); }

std::vector<ExternalDrive> ListExternalDrives() {
    std::vector<ExternalDrive> drives;
    std::vector<wchar_t> roots(4 * 26 + 2, L'\0');
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(roots.size() - 1), roots.data());
    if (length == 0 || length >= roots.size()) roots.assign(1, L'\0');
    for (const wchar_t* root = roots.data(); *root; root += wcslen(root) + 1) {
        if (!isExternalDriveType(::GetDriveTypeW(root))) continue;
        SHFILEINFOW info{};
        std::wstring name;
        UniqueIcon icon;
        if (::SHGetFileInfoW(root, 0, &info, sizeof(info), SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON)) {
            name = trimmed(info.szDisplayName);
            icon.reset(info.hIcon);
        }
        if (name.empty()) name = root;
        drives.push_back({core::UpperDriveLetter(root[0]), std::move(name), std::move(icon)});
    }
    return drives;
}

wchar_t CurrentFolderDriveLetter() {
    // The current folder may be longer than MAX_PATH; only its drive is wanted.
    std::wstring current(MAX_PATH + 1, L'\0');
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    if (length >= current.size()) {
        current.resize(length);
        length = ::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    }
    if (length >= 2 && length < current.size() && current[1] == L':') return core::UpperDriveLetter(current[0]);
    return 0;
}

core::DriveIdentity QueryDriveIdentity(const std::wstring& driveRoot) {
    core::DriveIdentity identity;
    if (!driveRoot.empty()) identity.letter = std::wstring(1, core::UpperDriveLetter(driveRoot[0]));
    // A drive without its medium answers with an error, not with the
    // system's "insert a disk" box.
    DWORD oldMode = 0;
    const bool modeSet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode) != FALSE;
    wchar_t label[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (::GetVolumeInformationW(driveRoot.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr, nullptr, 0)) {
        identity.label = label;
        identity.serial = serial;
    }
    wchar_t volume[MAX_PATH + 1] = {};
    if (::GetVolumeNameForVolumeMountPointW(driveRoot.c_str(), volume, MAX_PATH + 1)) identity.volumePath = volume;
    if (modeSet) ::SetThreadErrorMode(oldMode, nullptr);
    return identity;
}

std::wstring LocateDrive(const core::DriveIdentity& drive) {
    if (drive.serial == 0 && drive.label.empty()) return {};
    const std::uint32_t present = LogicalDrives();
    for (int n = 0; n < 26; ++n) {
        if (!(present & (1u << n))) continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + n), L':', L'\\', L'\0'};
        if (!isExternalDriveType(::GetDriveTypeW(root))) continue;
        const core::DriveIdentity found = QueryDriveIdentity(root);
        if (found.serial == drive.serial && found.label == drive.label) return found.letter;
    }
    return {};
}

}  // namespace win
