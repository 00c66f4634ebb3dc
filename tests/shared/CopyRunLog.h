#pragma once
// The log of the copy run that the window and end-to-end tests both drive:
// three folders named, the middle one ("Beta") missing, the copy options at
// their defaults, the list file written, the pre-flight's summary and the
// copy tool started.

#include <string>
#include <vector>

namespace testshared {

// The run log's lines as its text box holds them, CR LF between lines.
inline std::vector<std::wstring> SplitLogLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// What the copy tool is given with the options at their defaults.
inline std::wstring DefaultCopyParameters(const std::wstring& listFile) {
    return L"Copy *\"" + listFile + L"\" \"E:\\\" /OverwriteOlder /NoClose";
}

// The pre-flight's summary with the target drive's part ("E:\ has 57.1 GB
// free (NTFS)") cut to the drive root: its free space changes from one moment
// to the next while other programs write. Other lines stay as they are.
inline std::wstring WithDriveSpaceCut(const std::wstring& line) {
    if (!line.starts_with(L"Size to copy: ")) return line;
    const std::size_t drive = line.rfind(L"; ");
    return drive == std::wstring::npos ? line : line.substr(0, drive + 2 + 3);
}
inline std::vector<std::wstring> WithDriveSpaceCut(std::vector<std::wstring> lines) {
    for (std::wstring& line : lines) line = WithDriveSpaceCut(line);
    return lines;
}

// `measured` is the summary's first part, e.g. "10 bytes in 2 files"; the
// drive's part is cut as WithDriveSpaceCut cuts it.
inline std::vector<std::wstring> ExpectedTwoOfThreeRunLog(const std::wstring& tool, const std::wstring& root,
                                                          const std::wstring& listFile,
                                                          const std::wstring& measured) {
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
        L"Size to copy: " + measured + L"; E:\\",
        L"Launching TeraCopy",
        L"TeraCopy command line parameters: " + parameters,
    };
}

}  // namespace testshared
