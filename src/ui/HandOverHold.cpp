#include "ui/HandOverHold.h"

#include <utility>

#include "ui/WindowMessages.h"

namespace ui {

std::optional<std::wstring> HandOverHold::take() {
    // Posted while a hold ended, taken in a hold begun since: its end posts again.
    if (holding()) return std::nullopt;
    return std::exchange(waiting_, std::nullopt);
}

void HandOverHold::end() noexcept {
    // Opened from the window's own loop once the command has returned, not
    // from within the command that held it.
    if (--depth_ == 0 && waiting_ && window_) ::PostMessageW(window_, WM_APP_HANDED_OVER_RELEASED, 0, 0);
}

}  // namespace ui
