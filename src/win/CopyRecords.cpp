#include "win/CopyRecords.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "core/DriveRecords.h"
#include "core/TextCase.h"
#include "win/Registry.h"
#include "win/Trace.h"
#include "win/Settings.h"

namespace win {
namespace {

const std::wstring RecordsKey = std::wstring(SettingsKey) + L"\\" + RecordsSubkey;
// The project's copy interval in days, 0 for never; missing: the default.
constexpr const wchar_t* IntervalValue = L"CopyIntervalDays";

// The path of a key's subkey.
std::wstring Below(const std::wstring& key, const std::wstring& name) {
    std::wstring path = key;
    path += L'\\';
    path += name;
    return path;
}

// A project's key holds its last copy's values (the form every record had
// before they were kept per drive, so an older record still reads), and a
// subkey per drive with that drive's last copy.
std::wstring ProjectKey(const std::wstring& projectPath) {
    return Below(RecordsKey, core::RecordKeyName(projectPath));
}

std::optional<core::CopyRecord> ReadRecordAt(const std::wstring& keyPath, const std::wstring& projectPath) {
    const TextValuesReader values(HKEY_CURRENT_USER, keyPath);
    if (!values) return std::nullopt;
    auto record = core::RecordFromValues([&values](const wchar_t* name) { return values.text(name); });
    // Another path whose name came out the same is not this project's.
    if (!record || !core::EqualsIgnoreCase(record->project, projectPath)) return std::nullopt;
    return record;
}

bool WriteRecordAt(const std::wstring& keyPath, const core::CopyRecord& record) {
    const TextValuesWriter key(HKEY_CURRENT_USER, keyPath);
    if (!key) return false;
    bool written = true;
    for (const auto& [name, value] : core::RecordValues(record)) written = key.text(name, value) && written;
    return written;
}

// The records of the project's drive subkeys, by subkey name.
std::vector<std::pair<std::wstring, core::CopyRecord>> DriveSubkeyRecords(const std::wstring& projectPath) {
    std::vector<std::pair<std::wstring, core::CopyRecord>> records;
    const std::wstring project = ProjectKey(projectPath);
    for (std::wstring& name : RegSubkeyNames(HKEY_CURRENT_USER, project))
        if (auto record = ReadRecordAt(Below(project, name), projectPath))
            records.emplace_back(std::move(name), std::move(*record));
    return records;
}

// Drops the drives copied to longest ago beyond what a project keeps.
void DropOldestDrives(const std::wstring& projectPath) {
    std::vector<std::pair<std::wstring, std::int64_t>> kept;
    for (const auto& [name, record] : DriveSubkeyRecords(projectPath)) kept.emplace_back(name, record.startedAt);
    for (const std::wstring& dropped : core::RecordsToDrop(std::move(kept), core::MaxDrivesPerProject))
        DeleteRegTree(HKEY_CURRENT_USER, Below(ProjectKey(projectPath), dropped));
}

// Drops the projects whose last copy started longest ago beyond what the
// store keeps; a project whose start cannot be read goes first.
void DropOldestProjects() {
    std::vector<std::wstring> names = RegSubkeyNames(HKEY_CURRENT_USER, RecordsKey);
    // Within the cap nothing goes, and no project's start need be read: every
    // copy's end stores a record, and reading them all each time made storing
    // many grow with the square of their number.
    if (names.size() <= core::MaxCopyRecords) return;
    std::vector<std::pair<std::wstring, std::int64_t>> kept;
    for (std::wstring& name : names) {
        const TextValuesReader values(HKEY_CURRENT_USER, Below(RecordsKey, name));
        const auto started = values.text(L"Started");
        kept.emplace_back(std::move(name), started ? core::ParseUtcTimestamp(*started).value_or(0) : 0);
    }
    for (const std::wstring& dropped : core::RecordsToDrop(std::move(kept), core::MaxCopyRecords))
        DeleteRegTree(HKEY_CURRENT_USER, Below(RecordsKey, dropped));
}

}  // namespace

std::optional<core::CopyRecord> ReadCopyRecord(const std::wstring& projectPath) noexcept {
    try {
        if (projectPath.empty()) return std::nullopt;
        return ReadRecordAt(ProjectKey(projectPath), projectPath);
    } catch (...) {
        TraceCaught(L"Reading a project's copy record");
        return std::nullopt;
    }
}

std::vector<core::CopyRecord> ReadDriveRecords(const std::wstring& projectPath) noexcept {
    try {
        if (projectPath.empty()) return {};
        std::vector<core::CopyRecord> byDrive;
        for (auto& [name, record] : DriveSubkeyRecords(projectPath)) byDrive.push_back(std::move(record));
        return core::DrivesMostRecentFirst(std::move(byDrive), ReadCopyRecord(projectPath));
    } catch (...) {
        TraceCaught(L"Reading a project's drive records");
        return {};
    }
}

namespace {

// `laterKept`: a copy onto the same drive that started after the record's
// keeps that drive's record, and nothing is written.
bool StoreRecord(const core::CopyRecord& record, bool laterKept) {
    if (record.project.empty()) return false;
    const std::wstring project = ProjectKey(record.project);
    std::vector<core::CopyRecord> byDrive;
    for (auto& [name, stored] : DriveSubkeyRecords(record.project)) byDrive.push_back(std::move(stored));
    const auto last = ReadCopyRecord(record.project);
    const auto onDrive = core::RecordOfDrive(core::DrivesMostRecentFirst(byDrive, last), record.drive);
    if (laterKept && onDrive && onDrive->startedAt > record.startedAt) return true;
    const core::CopyRecord stored = core::WithLastWhole(record, onDrive);
    bool written = true;
    // The last copy stored before drives had keys of their own becomes
    // its drive's record before another drive's copy takes its place.
    if (last && !core::SameDrive(last->drive, stored.drive) && !core::RecordOfDrive(byDrive, last->drive))
        written = WriteRecordAt(Below(project, core::DriveKeyName(last->drive)), *last);
    written = WriteRecordAt(Below(project, core::DriveKeyName(stored.drive)), stored) && written;
    // The project's last copy is the one started last, whichever drive.
    if (!last || last->startedAt <= stored.startedAt) written = WriteRecordAt(project, stored) && written;
    DropOldestDrives(record.project);
    DropOldestProjects();
    return written;
}

}  // namespace

bool WriteCopyRecord(const core::CopyRecord& record) noexcept {
    try {
        return StoreRecord(record, false);
    } catch (...) {
        TraceCaught(L"Writing a project's copy record");
        return false;
    }
}

bool WriteFollowedCopyRecord(const core::CopyRecord& record) noexcept {
    try {
        return StoreRecord(record, true);
    } catch (...) {
        TraceCaught(L"Writing a followed copy's record");
        return false;
    }
}

core::CopyInterval ReadCopyInterval(const std::wstring& projectPath) noexcept {
    try {
        if (projectPath.empty()) return {};
        const std::int32_t days = ReadRegInteger(HKEY_CURRENT_USER, ProjectKey(projectPath), IntervalValue, -1);
        if (days == 0) return core::CopyInterval::Never();
        if (days > 0) return core::CopyInterval{days};
    } catch (...) {
        TraceCaught(L"Reading a project's copy interval");
    }
    return {};
}

bool WriteCopyInterval(const std::wstring& projectPath, const core::CopyInterval& interval) noexcept {
    try {
        if (projectPath.empty()) return false;
        const auto days = interval.never() ? 0 : static_cast<std::int32_t>(*interval.days);
        WriteRegInteger(HKEY_CURRENT_USER, ProjectKey(projectPath), IntervalValue, days);
        return true;
    } catch (...) {
        TraceCaught(L"Writing a project's copy interval");
        return false;
    }
}

}  // namespace win
