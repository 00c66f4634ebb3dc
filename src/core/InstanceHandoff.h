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

// What the running instance made of a command line, and so of the hand-over.
enum class HandOverAnswer {
    Accepted,
    Refused,
    // It is on its way out and opens nothing more: the project is this
    // start's to open, once that instance has gone.
    Ending,
};

class RunningInstance {
public:
    virtual ~RunningInstance() = default;
    // Passes this process's right to set the foreground window on to it.
    virtual void allowForeground() = 0;
    virtual HandOverAnswer receiveCommandLine(const std::vector<std::wstring>& arguments) = 0;
    virtual void comeForward() = 0;
};

// Hands the arguments over (none: only asks it forward) and says how that
// went. Only an accepted command line is followed by the request to come
// forward.
HandOverAnswer HandOver(RunningInstance& instance, const std::vector<std::wstring>& arguments);

}  // namespace core
