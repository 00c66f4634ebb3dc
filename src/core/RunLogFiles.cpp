/*
 * Names the run logs, formats their lines and picks the old ones to remove. The three parts hang
 * together by the file name: RunLogFileName writes the start time at fixed width, IsRunLogFileName
 * accepts that shape, and RunLogsToPrune relies on it to sort by age without opening a file. A
 * change to the name has to be made in all three.
 */
#include "core/RunLogFiles.h"

#include <algorithm>
#include <cwchar>

#include "core/TextCase.h"

namespace core {
namespace {

std::wstring Padded(int value, int width) {
    // Negative values become 0; values wider than the field are kept whole.
    std::wstring text = std::to_wstring(value < 0 ? 0 : value);
    if (text.size() < static_cast<std::size_t>(width)) text.insert(0, static_cast<std::size_t>(width) - text.size(), L'0');
    return text;
}

bool AllDigits(std::wstring_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

constexpr std::wstring_view Prefix = L"copy-";
constexpr std::wstring_view Extension = L".log";

}  // namespace

std::wstring RunLogLine(const LocalTime& at, std::wstring_view text) {
    return Padded(at.year, 4) + L"-" + Padded(at.month, 2) + L"-" + Padded(at.day, 2) + L" " + Padded(at.hour, 2) +
           L":" + Padded(at.minute, 2) + L":" + Padded(at.second, 2) + L"  " + std::wstring(text);
}

std::wstring RunLogFileName(const LocalTime& startedAt, std::uint32_t processId) {
    return std::wstring(Prefix) + Padded(startedAt.year, 4) + Padded(startedAt.month, 2) + Padded(startedAt.day, 2) +
           L"-" + Padded(startedAt.hour, 2) + Padded(startedAt.minute, 2) + Padded(startedAt.second, 2) + L"-" +
           std::to_wstring(processId) + std::wstring(Extension);
}

bool IsRunLogFileName(std::wstring_view name) {
    // copy-YYYYMMDD-HHMMSS-<pid>.log
    if (name.size() < Prefix.size() + 8 + 1 + 6 + 1 + 1 + Extension.size()) return false;
    if (!EqualsIgnoreCase(name.substr(0, Prefix.size()), Prefix) ||
        !EqualsIgnoreCase(name.substr(name.size() - Extension.size()), Extension))
        return false;
    const std::wstring_view middle = name.substr(Prefix.size(), name.size() - Prefix.size() - Extension.size());
    // The length test comes first because it makes the fixed positions 8 and 15 valid to read and
    // leaves at least one digit for the process id.
    return middle.size() > 16 && AllDigits(middle.substr(0, 8)) && middle[8] == L'-' && AllDigits(middle.substr(9, 6)) &&
           middle[15] == L'-' && AllDigits(middle.substr(16));
}

std::vector<std::wstring> RunLogsToPrune(std::vector<LogFileEntry> files, std::size_t maxFiles, std::uint64_t maxBytes) {
    std::erase_if(files, [](const LogFileEntry& file) { return !IsRunLogFileName(file.name); });
    // The start's time leads the name: the newest first. One second's runs
    // are told apart by their process, whose order says nothing; any is fine.
    std::sort(files.begin(), files.end(), [](const LogFileEntry& a, const LogFileEntry& b) {
        const std::wstring_view startA = std::wstring_view(a.name).substr(Prefix.size(), 15);
        const std::wstring_view startB = std::wstring_view(b.name).substr(Prefix.size(), 15);
        return startA != startB ? startA > startB : a.name > b.name;
    });
    std::vector<std::wstring> prune;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        total += files[i].bytes;
        // The newest log stays even when it alone exceeds maxBytes or maxFiles is 0. The total
        // also counts logs already marked, so once it is over the limit everything older goes too:
        // with a limit of 100, sizes 60, 50 and 10 give totals 60, 110 and 120, and the last two
        // are pruned.
        const bool keep = i == 0 || (i < maxFiles && total <= maxBytes);
        if (!keep) prune.push_back(files[i].name);
    }
    return prune;
}

}  // namespace core
