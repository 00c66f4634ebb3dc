#include "app/UnattendedTarget.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/CopyRecordText.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"

namespace app {
namespace {

// The copy options' drives and, beside them, the fixed ones: a disk in a
// USB case often says it is fixed, and a script may name it.
std::vector<core::DriveAnswer> AskAllDrives() {
    std::vector<core::DriveAnswer> answers = win::AskDrives(0);
    const std::uint32_t drives = win::LogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        if (!(drives >> (letter - L'A') & 1u)) continue;
        if (std::any_of(answers.begin(), answers.end(), [&](const auto& a) { return a.letter == letter; })) continue;
        const std::wstring root = std::wstring(1, letter) + L":\\";
        if (::GetDriveTypeW(root.c_str()) == DRIVE_FIXED) answers.push_back({letter, win::QueryDriveIdentity(root)});
    }
    return answers;
}

std::wstring Letter(wchar_t letter) { return std::wstring(1, letter); }

}  // namespace

TargetChoice ChooseUnattendedTarget(const std::wstring& project, const std::optional<core::WantedDrive>& wanted) {
    if (wanted && wanted->letter) {
        // A letter is taken as it is, as the copy options' stored letter is.
        if (win::LogicalDrives() >> (wanted->letter - L'A') & 1u) return {Letter(wanted->letter), {}};
        return {{}, L"drive " + Letter(wanted->letter)};
    }
    const std::vector<core::DriveAnswer> answers = AskAllDrives();
    if (wanted) {
        if (const wchar_t letter = core::FindWantedDrive(*wanted, answers)) return {Letter(letter), {}};
        return {{}, wanted->label};
    }
    const std::wstring stored = win::settings::ReadTargetDrive(L"");
    const auto record = win::ReadCopyRecord(project);
    // Nothing to go by: the run's validation says so, as in the window.
    if (stored.empty() && !record) return {};
    core::DriveIdentity recorded, storedDrive;
    try {
        storedDrive = win::settings::ReadTargetDriveIdentity();
    } catch (const std::exception&) {
        // An identity that cannot be read leaves the choice by letter.
    }
    if (record) recorded = record->drive;
    const wchar_t storedLetter = stored.empty() ? 0 : stored.front();
    if (const wchar_t letter = core::ChooseTargetDrive(recorded, storedDrive, storedLetter, answers))
        return {Letter(letter), {}};
    if (recorded.known()) return {{}, core::DriveName(recorded)};
    if (storedDrive.known()) return {{}, core::DriveName(storedDrive)};
    const std::wstring letter = storedLetter ? Letter(core::UpperDriveLetter(storedLetter)) : recorded.letter.substr(0, 1);
    if (letter.empty()) return {};
    return {{}, L"drive " + letter};
}

}  // namespace app
