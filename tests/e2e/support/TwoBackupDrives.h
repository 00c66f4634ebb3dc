#pragma once
// Two backup drives that differ only in label and serial number (BACKUP-A and
// BACKUP-B), given the letters G: and H: through the mount manager, and the
// copy options' drive list read and chosen by letter.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "shared/UnixPath.h"
#include "support/Controls.h"
#include "ui/support/Drives.h"

namespace e2e {

// Two backup drives that differ only in label and serial number, given the
// letters G: and H: and swapped between them as a test asks.
class TwoBackupDrives {
public:
    explicit TwoBackupDrives(const std::filesystem::path& under) {
        for (const auto& [name, label, serial] : {std::tuple{L"driveA", "BACKUP-A", "1111aaaa"},
                                                  std::tuple{L"driveB", "BACKUP-B", "2222bbbb"}}) {
            const auto folder = under / name;
            std::filesystem::create_directories(folder);
            std::ofstream(folder / L".windows-label", std::ios::binary) << label;
            std::ofstream(folder / L".windows-serial", std::ios::binary) << serial;
            folders_.push_back(testshared::UnixPathOf(folder.wstring()));
        }
    }
    ~TwoBackupDrives() {
        for (wchar_t letter : {L'G', L'H'}) uitest::mountmgr::Define(letter, DRIVE_NO_ROOT_DIR, "");
    }
    // BACKUP-A on `a`, BACKUP-B on the other of G: and H:.
    bool place(wchar_t a) const {
        const wchar_t b = a == L'G' ? L'H' : L'G';
        return !folders_[0].empty() && uitest::mountmgr::Define(a, DRIVE_REMOTE, folders_[0]) &&
               uitest::mountmgr::Define(b, DRIVE_REMOTE, folders_[1]);
    }

    // Only the drive `which` (0 BACKUP-A, 1 BACKUP-B) at `letter` (none for
    // 0); G: and H: are otherwise empty.
    bool placeOnly(wchar_t letter, int which) const {
        for (const wchar_t each : {L'G', L'H'}) uitest::mountmgr::Define(each, DRIVE_NO_ROOT_DIR, "");
        return !letter || uitest::mountmgr::Define(letter, DRIVE_REMOTE, folders_[static_cast<std::size_t>(which)]);
    }

private:
    std::vector<std::string> folders_;
};

inline wchar_t selectedDrive(HWND combo) {
    const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index < 0 ? L'-' : static_cast<wchar_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

inline int indexOfDrive(HWND combo, wchar_t letter) {
    for (int i = 0, n = comboCount(combo); i < n; ++i)
        if (static_cast<wchar_t>(::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == letter) return i;
    return -1;
}

}  // namespace e2e
