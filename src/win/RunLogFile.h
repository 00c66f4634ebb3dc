#pragma once
// A copy run's log file in the per-user log folder (win::LogFolder), and the
// folder kept to the newest run logs (core::RunLogsToPrune). Nothing here
// raises: a run whose log cannot be written still runs.

#include <string>
#include <string_view>

#include "win/UniqueHandle.h"

namespace win {

class RunLogFile {
public:
    // Makes the file (UTF-8 with its byte-order mark, so that Notepad reads
    // it right); none when the folder is empty or the file cannot be made.
    RunLogFile(const std::wstring& folder, const std::wstring& name) noexcept;

    // Appends the line and a CR LF, written through at once: what a run
    // ended from outside had logged is in the file.
    void writeLine(std::wstring_view line) noexcept;
    const std::wstring& path() const noexcept { return path_; }
    // False once the file could not be made or a line could not be written.
    bool whole() const noexcept { return whole_; }

private:
    std::wstring path_;
    UniqueFileHandle file_;
    bool whole_ = false;
};

// Deletes the run logs beyond the folder's bound, oldest first; the folder's
// other files stay.
void PruneRunLogs(const std::wstring& folder) noexcept;

}  // namespace win
