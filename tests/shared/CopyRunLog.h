#pragma once
// The log of the copy run that the window and end-to-end tests both drive:
// three folders named, the middle one ("Beta") missing, the copy options at
// their defaults, the list file written and the copy tool started.

#include <string>
#include <vector>

namespace testshared {

// What the copy tool is given with the options at their defaults.
inline std::wstring DefaultCopyParameters(const std::wstring& listFile) {
    return L"Copy *\"" + listFile + L"\" \"E:\\\" /OverwriteOlder /NoClose";
}

inline std::vector<std::wstring> ExpectedTwoOfThreeRunLog(const std::wstring& tool, const std::wstring& root,
                                                          const std::wstring& listFile) {
    const std::wstring parameters = DefaultCopyParameters(listFile);
    return {
        L"Validating process configuration",
        L"Target Drive: E:\\",
        L"TeraCopy Executable: " + tool,
        L"Root Path: " + root,
        L"Source diretcories: 3",  // sic: the program's own spelling
        L"Creating temporary file: " + listFile,
        L"Warning: Path does not exist (" + root + L"\\Beta)",
        L"Folders to copy: 2",
        L"Folders skipped: 1",
        L"Launching TeraCopy",
        L"TeraCopy command line parameters: " + parameters,
    };
}

}  // namespace testshared
