// Fuzzes the recent-projects value: whatever list is joined for the setting
// must split back into the same list, and whatever text the setting holds
// must split into fields that survive a join and a second split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SplitDelimited.h"

namespace {

// As start-up loads the setting: empty text is no list and is not split.
std::vector<std::wstring> Load(const std::wstring& stored) {
    if (stored.empty()) return {};
    return core::SplitDelimited(L';', stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes as characters, so ";" and the double quote are easy to reach; a
    // line feed separates the entries of the list to join.
    std::wstring text;
    std::vector<std::wstring> list;
    if (size > 0) list.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        const wchar_t c = static_cast<wchar_t>(data[i]);
        text.push_back(c);
        if (c == L'\n')
            list.emplace_back();
        else
            list.back().push_back(c);
    }

    if (Load(core::JoinWithSemicolons(list)) != list) std::abort();

    const std::vector<std::wstring> fields = Load(text);
    if (Load(core::JoinWithSemicolons(fields)) != fields) std::abort();
    return 0;
}
