#pragma once
// A way out asked for while a copy run goes on waits for the run's end: the
// run then ends and starts the copy tool exactly as it would have, and the
// way out is carried out after it. Ways out are never cancelled, only put
// off; the window's thread never waits for the run's thread meanwhile.

#include <windows.h>

#include <optional>
#include <utility>

namespace ui {

enum class WayOut : WPARAM {
    Close,       // the window's frame, or WM_CLOSE from another program
    Command,     // Close or Exit
    SessionEnd,  // Windows logs off or shuts down
};

class RunWayOut {
public:
    void runStarted() noexcept { running_ = true; }
    // True when the way out has to wait for the run; the first one asked for
    // is the one carried out.
    bool deferred(WayOut wayOut) noexcept {
        if (!running_) return false;
        if (!waiting_) waiting_ = wayOut;
        return true;
    }
    // The run has ended: the way out that waited for it, if any (once).
    std::optional<WayOut> runEnded() noexcept {
        running_ = false;
        return std::exchange(waiting_, std::nullopt);
    }

private:
    bool running_ = false;
    std::optional<WayOut> waiting_;
};

}  // namespace ui
