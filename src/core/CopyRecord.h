#pragma once
// What Kestomar remembers of a saved project's last copy. The record is kept
// in the settings store as named text values, one set per project; the texts
// that show it are in CopyRecordText.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DriveIdentity.h"
#include "core/LandingCheck.h"

namespace core {

// At most this many projects are remembered; the ones whose copy started
// longest ago are dropped first.
inline constexpr std::size_t MaxCopyRecords = 300;
// The listed folders are stored in one value of at most this many characters
// (their common parent once, then each name); the ones beyond it are only
// counted, and a record that lost some is never whole when checked by hand.
inline constexpr std::size_t MaxListedCharacters = 8192;

struct CopyRecord {
    std::wstring project;        // the project file's full path
    std::int64_t startedAt = 0;  // seconds since 1970-01-01 UTC
    std::wstring operation;      // as passed to the copy tool
    std::wstring processing;     // the existing-file switch
    DriveIdentity drive;
    std::uint64_t folders = 0, files = 0, bytes = 0;  // as the pre-flight measured them
    std::vector<std::wstring> listed;                 // the folders written to the list file, in its order,
                                                      // as far as the record keeps them
    bool ended = false;                               // the copy tool's processes were seen to end
    std::int64_t endedAt = 0;
    std::uint32_t exitCode = 0;  // of the process that was started
    bool exitCodeKnown = true;   // false when the end was seen without the started process's code
    std::wstring tool;           // the copy tool's executable: its processes tell whether the copy still runs
    bool checked = false;        // the landing was checked
    std::uint64_t there = 0, missing = 0, sizeDiffers = 0, leftBehind = 0;
    std::uint64_t replaced = 0, unreadable = 0, notChecked = 0;
    bool mayDiffer = false;  // the sizes that differ were the existing-file switch's doing
    bool allThere = false;
    // Why the landing was not checked when the drive decided it: the drive
    // copied to was not connected, or its letter did not answer.
    DriveFound driveAtCheck = DriveFound::At;
    // When the last whole copy onto this drive started (0: none known); kept
    // from the drive's earlier record while a later copy is not whole.
    std::int64_t lastWholeAt = 0;

    void takeCheck(const LandingResult& result);
    // Folders of the copy the record does not name (too many to keep, or
    // stored before it kept them).
    std::uint64_t foldersNotListed() const noexcept { return folders > listed.size() ? folders - listed.size() : 0; }
};

// How a record stores an exit code that could not be read.
inline constexpr const wchar_t* ExitCodeUnknown = L"unknown";
// A number as eight upper-case hexadecimal digits, the form a drive's serial
// number is stored in.
std::wstring Hex8(std::uint32_t value);

// The record's values in the order they are stored, by name.
std::vector<std::pair<std::wstring, std::wstring>> RecordValues(const CopyRecord& record);
// Reads a record back through `value` (none for a value not stored); none
// when the project or the start is missing or a value cannot be read.
std::optional<CopyRecord> RecordFromValues(const std::function<std::optional<std::wstring>(const wchar_t*)>& value);
// The name a project's record is stored under: the same for every spelling
// of the path that differs only in letter case.
std::wstring RecordKeyName(std::wstring_view projectPath);
// Of records by name and start, the ones to drop so that `keep` remain, the
// ones started longest ago first.
std::vector<std::wstring> RecordsToDrop(std::vector<std::pair<std::wstring, std::int64_t>> records,
                                        std::size_t keep);

// "2026-12-17T22:40:00Z" and back; none for any other form.
std::wstring UtcTimestamp(std::int64_t secondsSinceEpoch);
std::optional<std::int64_t> ParseUtcTimestamp(std::wstring_view text);

}  // namespace core
