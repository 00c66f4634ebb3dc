#pragma once
// The trees the file-system benchmarks work on, and the bare walk they are
// measured against: the unavoidable work of listing every folder once.

#include <windows.h>

#include <cstdint>
#include <string>

#include "win/UniqueHandle.h"

namespace bench {

// A folder of `count` files of 0 to 10 bytes.
inline void MakeFiles(const std::wstring& folder, int count) {
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\file " + std::to_wstring(i) + L".dat";
        win::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ::WriteFile(file.get(), "0123456789", static_cast<DWORD>(i % 11), &written, nullptr);
    }
}

struct Totals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// Every entry below the folder, with the cheapest listing the system has.
inline void BareWalk(const std::wstring& folder, Totals& totals) {
    WIN32_FIND_DATAW found;
    win::UniqueFindHandle listing(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!listing) return;
    do {
        const wchar_t* name = found.cFileName;
        if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'))) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            BareWalk(folder + L"\\" + name, totals);
        } else {
            ++totals.files;
            totals.bytes += (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
        }
    } while (::FindNextFileW(listing.get(), &found));
}

}  // namespace bench
