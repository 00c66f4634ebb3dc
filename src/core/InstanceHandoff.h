#pragma once
// The order in which a second start hands over to the running instance. The
// running instance may raise a message box while it takes the command line
// (the copy dialog's refusal, a project it cannot open), and Windows lets it
// take the foreground only when this process, which the user just started,
// has allowed it before that. The steps themselves are the system's; the
// order is kept here, where it can be checked without a desktop.

#include <string>
#include <vector>

namespace core {

class RunningInstance {
public:
    virtual ~RunningInstance() = default;
    // Passes this process's right to set the foreground window on to it.
    virtual void allowForeground() = 0;
    // True exactly when it accepted the command line.
    virtual bool receiveCommandLine(const std::vector<std::wstring>& arguments) = 0;
    virtual void comeForward() = 0;
};

// Hands the arguments over (none: only asks it forward); true on success. A
// refused command line is not followed by the request to come forward.
bool HandOver(RunningInstance& instance, const std::vector<std::wstring>& arguments);

}  // namespace core
