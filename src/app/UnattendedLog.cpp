/*
 * Stamps each line with the local time, then writes it to the log file and the console under one
 * mutex, so that lines from different threads never mix.
 */
#include "app/UnattendedLog.h"

#include <windows.h>

#include "core/RunLogFiles.h"

namespace app {
namespace {

core::LocalTime Now() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

void UnattendedLog::Output(const std::wstring& line) {
    const std::wstring timed = core::RunLogLine(Now(), line);
    const std::lock_guard lock(mutex_);
    file_.writeLine(timed);
    console_.write(timed + L"\r\n");
}

void UnattendedLog::WarnOutput(const std::wstring& msg) {
    {
        // The lock must end with this block: Output takes the same mutex, which is not recursive,
        // and would deadlock.
        const std::lock_guard lock(mutex_);
        warnings_.push_back(msg);
    }
    Output(core::FormatWarningLine(msg));
}

std::size_t UnattendedLog::warnings() const {
    const std::lock_guard lock(mutex_);
    return warnings_.size();
}

std::vector<std::wstring> UnattendedLog::warningTexts() const {
    const std::lock_guard lock(mutex_);
    return warnings_;
}

}  // namespace app
