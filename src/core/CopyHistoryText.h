#pragma once
// How the history window shows a project's runs: the columns, each run's
// cells, and the same as tab-separated text for the clipboard.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/CopyHistory.h"

namespace core {

// A moment as the user reads it (local time); the window hands in the system's.
using TimeText = std::function<std::wstring(std::int64_t secondsSinceEpoch)>;

struct HistoryColumn {
    const wchar_t* caption;
    int width;            // at 96 DPI
    bool number = false;  // aligned to the right
};
const std::vector<HistoryColumn>& HistoryColumns();

// One text per column. `running` says the run is the one this program
// follows now (else a run whose end is missing was not seen to end).
std::vector<std::wstring> HistoryCells(const CopyHistoryEntry& entry, bool running, const TimeText& time);

// The captions, then a line per run in the order given, cells between tabs
// and lines ended by CR LF; a tab or line break inside a cell becomes a blank.
std::wstring HistoryTabText(const std::vector<std::vector<std::wstring>>& rows);

}  // namespace core
