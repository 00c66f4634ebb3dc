/*
 * Keeps a project's runs as string values of one registry key under HKEY_CURRENT_USER. Appending
 * makes or takes over the project's key, writes the run, moves the newest start forward, then
 * trims the project's runs and after them the projects. Updating and reading open the key without
 * making it and turn the stored lines back into entries. Both routes compare the path stored in
 * the key with the one asked for, since the key's name alone does not prove whose it is. The
 * public functions catch every exception and answer with false or an empty list.
 */
#include "win/CopyHistory.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "core/TextCase.h"
#include "win/Settings.h"
#include "win/Trace.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

const std::wstring HistoryKey = std::wstring(SettingsKey) + L"\\" + HistorySubkey;
// The registry's limit on a value name, in characters and without the null; buffers add one for
// it.
constexpr DWORD LongestValueName = 16383;

// Asks for the size first, then reads into a buffer one unit larger. A value that is missing, is
// not REG_SZ or has outgrown the buffer between the two calls gives none.
std::optional<std::wstring> ReadText(HKEY key, const wchar_t* name) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // Stored data may or may not end in a null, so the text is cut to the bytes returned and
    // trailing nulls go next: "ab" stored with its null is 6 bytes, 3 units, and ends as 2.
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

bool WriteText(HKEY key, const wchar_t* name, const std::wstring& value) {
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) == ERROR_SUCCESS;
}

// The names of the runs' values: every value but the project's own two.
std::vector<std::wstring> RunNames(HKEY project) {
    std::vector<std::wstring> names;
    std::wstring name(LongestValueName + 1, L'\0');
    for (DWORD i = 0;; ++i) {
        // RegEnumValueW overwrites this with the length of the name it found, so it is set back to
        // the whole buffer before each call.
        DWORD length = LongestValueName + 1;
        const LSTATUS status =
            ::RegEnumValueW(project, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) break;
        std::wstring found(name.data(), length);
        if (found != HistoryProjectValue && found != HistoryLatestValue) names.push_back(std::move(found));
    }
    return names;
}

// The stored runs by value name; none for a line that is not a run.
std::vector<std::pair<std::wstring, std::optional<core::CopyHistoryEntry>>> StoredRuns(HKEY project,
                                                                                       const std::wstring& path) {
    std::vector<std::pair<std::wstring, std::optional<core::CopyHistoryEntry>>> runs;
    for (std::wstring& name : RunNames(project)) {
        const auto line = ReadText(project, name.c_str());
        auto entry = line ? core::HistoryEntryFromLine(*line, path) : std::nullopt;
        runs.emplace_back(std::move(name), std::move(entry));
    }
    return runs;
}

// The project's key, made when it is not there. A key another path's name
// came out the same for is that path's: its runs go, and this project's
// start anew.
UniqueHKey CreateProjectKey(HKEY history, const std::wstring& projectPath) {
    const std::wstring name = core::RecordKeyName(projectPath);
    UniqueHKey key;
    if (::RegCreateKeyExW(history, name.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS)
        return {};
    const auto stored = ReadText(key.get(), HistoryProjectValue);
    // A key just made has no path yet and goes on to the write below; only a key holding a
    // different path is deleted and made again.
    if (stored && core::EqualsIgnoreCase(*stored, projectPath)) return key;
    if (stored) {
        // Closes the handle to the old key before the key is deleted; the same variable then takes
        // the new one.
        key.reset();
        ::RegDeleteTreeW(history, name.c_str());
        if (::RegCreateKeyExW(history, name.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                              key.put(), nullptr) != ERROR_SUCCESS)
            return {};
    }
    // OpenProjectKey refuses a key without this value, so runs stored under it could not be found
    // again; failing here therefore counts as having no key.
    if (!WriteText(key.get(), HistoryProjectValue, projectPath)) return {};
    return key;
}

// Succeeds only for a key that exists and holds this path, compared without regard to case. An
// empty handle means there is no history to use.
UniqueHKey OpenProjectKey(const std::wstring& projectPath, REGSAM access) {
    UniqueHKey key;
    const std::wstring path = HistoryKey + L"\\" + core::RecordKeyName(projectPath);
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) return {};
    const auto stored = ReadText(key.get(), HistoryProjectValue);
    if (!stored || !core::EqualsIgnoreCase(*stored, projectPath)) return {};
    return key;
}

// Moves the stored start forward only: a run that began before the one noted changes nothing,
// while a missing or unreadable value is replaced. DropOldestProjects ranks the projects by it.
void NoteLatest(HKEY project, std::int64_t startedAt) {
    const auto stored = ReadText(project, HistoryLatestValue);
    const auto latest = stored ? core::ParseUtcTimestamp(*stored) : std::nullopt;
    if (!latest || *latest < startedAt) WriteText(project, HistoryLatestValue, core::UtcTimestamp(startedAt));
}

// Chooses by the value names alone, so no run's text has to be read.
void DropOldestRuns(HKEY project) {
    for (const std::wstring& name : core::HistoryValuesToDrop(RunNames(project), core::MaxHistoryRuns))
        ::RegDeleteValueW(project, name.c_str());
}

// Beyond the projects the store keeps, the ones whose newest run is the
// oldest go; looked at only when there are too many, by one value each.
void DropOldestProjects(HKEY history) {
    DWORD count = 0;
    if (::RegQueryInfoKeyW(history, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr) != ERROR_SUCCESS ||
        count <= core::MaxCopyRecords)
        return;
    std::vector<std::pair<std::wstring, std::int64_t>> projects;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (::RegEnumKeyExW(history, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        std::int64_t latest = 0;  // unreadable: dropped first
        UniqueHKey key;
        if (::RegOpenKeyExW(history, name, 0, KEY_QUERY_VALUE, key.put()) == ERROR_SUCCESS)
            if (const auto stored = ReadText(key.get(), HistoryLatestValue))
                latest = core::ParseUtcTimestamp(*stored).value_or(0);
        projects.emplace_back(name, latest);
    }
    // Deletes only after the enumeration is over, because removing a subkey would shift the
    // indexes it counts by.
    for (const std::wstring& dropped : core::RecordsToDrop(std::move(projects), core::MaxCopyRecords))
        ::RegDeleteTreeW(history, dropped.c_str());
}

}  // namespace

bool AppendCopyHistory(const core::CopyHistoryEntry& entry) noexcept {
    try {
        if (entry.run.project.empty()) return false;
        UniqueHKey history;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, HistoryKey.c_str(), 0, nullptr, 0,
                              KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE, nullptr,
                              history.put(), nullptr) != ERROR_SUCCESS)
            return false;
        UniqueHKey project = CreateProjectKey(history.get(), entry.run.project);
        if (!project) return false;
        const std::wstring name = core::NewHistoryValueName(entry.run.startedAt, RunNames(project.get()));
        if (!WriteText(project.get(), name.c_str(), core::HistoryLine(entry))) return false;
        // The run is stored by now, so a registry call that fails in the upkeep below does not
        // change the answer.
        NoteLatest(project.get(), entry.run.startedAt);
        DropOldestRuns(project.get());
        // Closed first, because the trimming can pick this very project when its newest run is the
        // oldest.
        project.reset();
        DropOldestProjects(history.get());
        return true;
    } catch (...) {
        TraceCaught(L"Adding a run to a project's history");
        return false;
    }
}

bool UpdateCopyHistory(const core::CopyRecord& result, bool checkedByHand) noexcept {
    try {
        if (result.project.empty()) return false;
        const UniqueHKey project = OpenProjectKey(result.project, KEY_QUERY_VALUE | KEY_SET_VALUE);
        const auto runs = project ? StoredRuns(project.get(), result.project)
                                  : std::vector<std::pair<std::wstring, std::optional<core::CopyHistoryEntry>>>{};
        const auto name = core::HistoryValueToUpdate(runs, result);
        if (!name) {
            // A followed run the history lost (or never had) is not lost again.
            if (checkedByHand) return false;
            // Only the run is filled in; the entry's other fields keep their defaults, as the
            // result has nothing for them.
            core::CopyHistoryEntry entry;
            entry.run = result;
            return AppendCopyHistory(entry);
        }
        for (const auto& [stored, entry] : runs) {
            if (stored != *name) continue;
            // A stored run that this result may not change is left as it is, and that counts as
            // success.
            if (!core::ResultUpdatesRun(*entry, checkedByHand)) return true;
            // Starting from the stored entry keeps what the result does not carry, and writing
            // under the same name replaces the value instead of adding a second run.
            core::CopyHistoryEntry updated = *entry;
            updated.run = result;
            return WriteText(project.get(), name->c_str(), core::HistoryLine(updated));
        }
        return false;
    } catch (...) {
        TraceCaught(L"Updating a run in a project's history");
        return false;
    }
}

std::vector<core::CopyHistoryEntry> ReadCopyHistory(const std::wstring& projectPath) noexcept {
    try {
        if (projectPath.empty()) return {};
        const UniqueHKey project = OpenProjectKey(projectPath, KEY_QUERY_VALUE);
        if (!project) return {};
        std::vector<std::pair<core::HistoryPlace, core::CopyHistoryEntry>> runs;
        // A value is left out when its name gives no place to sort by or its line is not a run.
        for (auto& [name, entry] : StoredRuns(project.get(), projectPath))
            if (const auto place = core::ParseHistoryValueName(name); place && entry)
                runs.emplace_back(*place, std::move(*entry));
        core::SortNewestFirst(runs);
        // The places served only for the sorting, so just the entries are handed on.
        std::vector<core::CopyHistoryEntry> entries;
        entries.reserve(runs.size());
        for (auto& run : runs) entries.push_back(std::move(run.second));
        return entries;
    } catch (...) {
        TraceCaught(L"Reading a project's history");
        return {};
    }
}

}  // namespace win
