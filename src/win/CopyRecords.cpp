#include "win/CopyRecords.h"

#include <windows.h>

#include <vector>

#include "core/TextCase.h"
#include "win/Settings.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

const std::wstring RecordsKey = std::wstring(SettingsKey) + L"\\" + RecordsSubkey;

std::optional<std::wstring> ReadText(HKEY key, const wchar_t* name) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

UniqueHKey OpenKey(const std::wstring& path, REGSAM access) {
    UniqueHKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) key.reset();
    return key;
}

std::optional<core::CopyRecord> ReadRecordKey(HKEY key) {
    return core::RecordFromValues([key](const wchar_t* name) { return ReadText(key, name); });
}

// Drops the records started longest ago beyond what the store keeps.
void DropOldest(HKEY records) {
    std::vector<std::pair<std::wstring, std::int64_t>> kept;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (::RegEnumKeyExW(records, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        UniqueHKey key;
        std::int64_t started = 0;  // unreadable: dropped first
        if (::RegOpenKeyExW(records, name, 0, KEY_QUERY_VALUE, key.put()) == ERROR_SUCCESS)
            if (const auto record = ReadRecordKey(key.get())) started = record->startedAt;
        kept.emplace_back(name, started);
    }
    for (const std::wstring& dropped : core::RecordsToDrop(std::move(kept), core::MaxCopyRecords))
        ::RegDeleteTreeW(records, dropped.c_str());
}

}  // namespace

std::optional<core::CopyRecord> ReadCopyRecord(const std::wstring& projectPath) noexcept {
    try {
        if (projectPath.empty()) return std::nullopt;
        const UniqueHKey key = OpenKey(RecordsKey + L"\\" + core::RecordKeyName(projectPath), KEY_QUERY_VALUE);
        if (!key) return std::nullopt;
        auto record = ReadRecordKey(key.get());
        // Another path whose name came out the same is not this project's.
        if (!record || !core::EqualsIgnoreCase(record->project, projectPath)) return std::nullopt;
        return record;
    } catch (...) {
        return std::nullopt;
    }
}

bool WriteCopyRecord(const core::CopyRecord& record) noexcept {
    try {
        if (record.project.empty()) return false;
        UniqueHKey records;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, RecordsKey.c_str(), 0, nullptr, 0,
                              KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE | KEY_SET_VALUE,
                              nullptr, records.put(), nullptr) != ERROR_SUCCESS)
            return false;
        UniqueHKey key;
        if (::RegCreateKeyExW(records.get(), core::RecordKeyName(record.project).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, key.put(), nullptr) != ERROR_SUCCESS)
            return false;
        bool written = true;
        for (const auto& [name, value] : core::RecordValues(record)) {
            const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
            written = ::RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       bytes) == ERROR_SUCCESS &&
                      written;
        }
        key.reset();
        DropOldest(records.get());
        return written;
    } catch (...) {
        return false;
    }
}

}  // namespace win

namespace win {

// One drive per project for now: the project's last copy.
std::vector<core::CopyRecord> ReadDriveRecords(const std::wstring& projectPath) noexcept {
    std::vector<core::CopyRecord> records;
    try {
        if (auto record = ReadCopyRecord(projectPath)) records.push_back(std::move(*record));
    } catch (...) {
    }
    return records;
}

core::CopyInterval ReadCopyInterval(const std::wstring&) noexcept { return {}; }

bool WriteCopyInterval(const std::wstring&, const core::CopyInterval&) noexcept { return false; }

}  // namespace win
