#pragma once
// The fixture of the last-copy tests: copies of Alpha and Gamma onto the named
// drive F:, run to their end with the run window open.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/BackupDrive.h"
#include "support/CopyTool.h"
#include "ui/processingForm.h"

namespace e2e {

class Environment {
public:
    Environment(const wchar_t* name, const std::wstring& value) : name_(name) {
        if (!value.empty()) ::SetEnvironmentVariableW(name, value.c_str());
    }
    ~Environment() { ::SetEnvironmentVariableW(name_, nullptr); }

private:
    const wchar_t* name_;
};

class LastCopy : public CopyOntoBackupDrive {
protected:
    void SetUp() override {
        CopyOntoBackupDrive::SetUp();
        temp.writeFile(L"root\\Alpha\\a.txt", "alpha");
        temp.writeFile(L"root\\Gamma\\deep\\g.txt", "gamma");
    }

    // The list file named in the tool's parameters (`*"path"`).
    static std::wstring listFileOf(const CopyToolRecord& received) {
        const std::size_t start = received.parameters.find("*\"");
        const std::size_t end = start == std::string::npos ? start : received.parameters.find('"', start + 2);
        if (end == std::string::npos) return L"-";
        const std::string path = received.parameters.substr(start + 2, end - start - 2);  // UTF-8
        std::wstring wide(path.size(), L'\0');
        wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(
            CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), static_cast<int>(wide.size()))));
        return wide;
    }

    // Starts a copy and waits, with the run window open, until its log has
    // heard of the tool's end and of the check; the log's lines from the
    // tool's start on.
    std::vector<std::wstring> copyToTheEnd(HWND main) {
        HWND run = startCopy(main);
        const std::vector<std::wstring> log = logUpTo(run, L"Checked on the drive");
        auto launched = std::find(log.begin(), log.end(), L"Launching TeraCopy");
        EXPECT_NE(launched, log.end());
        std::vector<std::wstring> fromLaunch(launched + std::min<std::ptrdiff_t>(2, log.end() - launched), log.end());
        click(control(run, ui::ProcessingIds::Close));
        waitUntilClosed(run);
        return fromLaunch;
    }

    // The tool's end line without its duration.
    static std::wstring withoutDuration(std::wstring line) {
        const std::wstring start = L"TeraCopy ended after ";
        const std::size_t comma = line.find(L", exit code ");
        if (!line.starts_with(start) || comma == std::wstring::npos) return line;
        return start + L"<time>" + line.substr(comma);
    }

    // Closes the run window once the run has ended.
    static void closeRunAtItsEnd(HWND run) {
        HWND close = control(run, ui::ProcessingIds::Close);
        require([&] { return ::IsWindowEnabled(close) != FALSE; }, L"the run's end");
        click(close);
        waitUntilClosed(run);
    }
};

}  // namespace e2e
