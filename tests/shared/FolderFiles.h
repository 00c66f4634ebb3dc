#pragma once
// The files a save leaves in a folder, for the tests that fail saves on purpose.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace testshared {

// The folder's files, sorted, without the empty rf*.tmp that Wine's
// ReplaceFileW leaves behind when another program opens the file at the very
// moment it moves it (Windows' own leaves none; Kestomar's are kst*.tmp).
inline std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::wstring name = entry.path().filename().wstring();
        if (name.starts_with(L"rf") && name.ends_with(L".tmp") && entry.file_size() == 0) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testshared
