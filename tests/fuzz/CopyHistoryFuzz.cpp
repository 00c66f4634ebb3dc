// Fuzzes a stored run and its value name: whatever the registry holds is
// read without fault, and a run that reads back is stored as a line that
// reads back the same. Value names the store did not make are never taken
// for the name of a run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/CopyHistory.h"
#include "core/CopyHistoryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes as characters, so tabs, '=' and backslashes are easy to reach.
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));

    const std::wstring project = L"C:\\p.vlpj";
    if (const auto entry = core::HistoryEntryFromLine(text, project)) {
        const std::wstring line = core::HistoryLine(*entry);
        const auto again = core::HistoryEntryFromLine(line, project);
        if (!again || core::HistoryLine(*again) != line) std::abort();
        (void)core::HistoryCells(*entry, true, [](std::int64_t at) { return std::to_wstring(at); });
    }
    if (const auto place = core::ParseHistoryValueName(text))
        if (core::ParseHistoryValueName(core::HistoryValueName(*place)) != place) std::abort();
    (void)core::HistoryValuesToDrop({text, L"2026-12-18T00:00:00Z"}, 1);
    return 0;
}
