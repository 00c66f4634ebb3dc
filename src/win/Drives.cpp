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

}  // namespace win
