#pragma once
// The console of whoever started this program, for a run with no window: a
// program of the windows subsystem gets no console of its own, so it writes
// to the standard output it was handed (a pipe or a file of a script), else
// to the console of the process that started it (cmd, PowerShell). Ctrl+C,
// Ctrl+Break and the console's close reach it through that console.

#include <windows.h>

#include <string_view>

#include "win/UniqueHandle.h"

namespace win {

class ParentConsole {
public:
    ParentConsole() noexcept;
    ~ParentConsole();
    ParentConsole(const ParentConsole&) = delete;
    ParentConsole& operator=(const ParentConsole&) = delete;

    // Writes the text (its lines ended by CR LF) as it is; false when there is
    // nowhere to write or the write failed. A console gets UTF-16, a pipe or
    // file UTF-8.
    bool write(std::wstring_view text) noexcept;
    bool hasOutput() const noexcept { return output_ != nullptr; }

private:
    HANDLE output_ = nullptr;  // not owned when handed in by the parent
    bool console_ = false;
    UniqueFileHandle ownOutput_;  // CONOUT$ of the console attached to
    bool attached_ = false;
};

// Ctrl+C, Ctrl+Break and the close of the console, turned into an event the
// run waits on beside its work. Console control handlers run on a thread of
// their own; a close ends the process as soon as the handler returns, so the
// handler waits (a few seconds at most, as the system allows) until the run
// says it has written what it knows. One at a time per process.
class ConsoleCancel {
public:
    ConsoleCancel();
    ~ConsoleCancel();
    ConsoleCancel(const ConsoleCancel&) = delete;
    ConsoleCancel& operator=(const ConsoleCancel&) = delete;

    HANDLE event() const noexcept { return cancelled_.get(); }
    bool requested() const noexcept;
    // The run's last word is written: a closing console may end the process.
    void finished() noexcept;

private:
    UniqueKernelHandle cancelled_;
    UniqueKernelHandle finished_;
};

}  // namespace win
