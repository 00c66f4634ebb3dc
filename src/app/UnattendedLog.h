#pragma once
// The log of a copy made from the command line: the run window's lines, each
// with its time, to the starting console and to the run's log file.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "core/CopyRun.h"
#include "win/ParentConsole.h"
#include "win/RunLogFile.h"

namespace app {

class UnattendedLog final : public core::CopyRunLog {
public:
    UnattendedLog(win::ParentConsole& console, win::RunLogFile& file) : console_(console), file_(file) {}

    void Output(const std::wstring& line) override;
    void ErrorOutput(const std::wstring& msg) override { Output(core::FormatErrorLine(msg)); }
    void WarnOutput(const std::wstring& msg) override;
    std::size_t warnings() const;
    // The warnings as logged, for the run's history.
    std::vector<std::wstring> warningTexts() const;

private:
    win::ParentConsole& console_;
    win::RunLogFile& file_;
    mutable std::mutex mutex_;
    std::vector<std::wstring> warnings_;
};

}  // namespace app
