/*
 * Gives a window's reason through a replaceable table of calls, keeping the window for later
 * withdrawal only on success.
 */
#include "win/ShutdownBlockReason.h"

namespace win {

ShutdownBlockReasonCalls& ShutdownBlockReasonSystemCalls() noexcept {
    static ShutdownBlockReasonCalls calls;
    return calls;
}

ShutdownBlockReason::ShutdownBlockReason(HWND window, const std::wstring& reason) noexcept {
    if (ShutdownBlockReasonSystemCalls().create(window, reason.c_str())) window_.reset(window);
}

}  // namespace win
