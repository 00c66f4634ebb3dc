#pragma once
// The log of a copy made from the command line: its lines, the name of its
// file, and which of the older files go so that the folder stays bounded.
// Other files share the folder (a trace of failures): only names of the run
// logs' own pattern are ever pruned.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A moment on the computer's clock, as a person reads it.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "2026-12-18 10:13:19  Validating process configuration".
std::wstring RunLogLine(const LocalTime& at, std::wstring_view text);
// "copy-20261218-101319-4242.log": the run's start and its process, so that
// names sort by time and two runs started in one second differ.
std::wstring RunLogFileName(const LocalTime& startedAt, std::uint32_t processId);
// Whether a file name is one RunLogFileName makes.
bool IsRunLogFileName(std::wstring_view name);

// The folder keeps the newest this many run logs, and no more of them than
// this many bytes in all (the newest one always stays).
inline constexpr std::size_t MaxRunLogFiles = 300;
inline constexpr std::uint64_t MaxRunLogBytes = 50ull * 1024 * 1024;

struct LogFileEntry {
    std::wstring name;
    std::uint64_t bytes = 0;
};

// Of the files in the folder, the run logs to delete: the oldest beyond
// `maxFiles`, and the oldest that would take the total beyond `maxBytes`.
std::vector<std::wstring> RunLogsToPrune(std::vector<LogFileEntry> files, std::size_t maxFiles = MaxRunLogFiles,
                                         std::uint64_t maxBytes = MaxRunLogBytes);

}  // namespace core
