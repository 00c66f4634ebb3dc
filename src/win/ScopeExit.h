#pragma once
// One-off clean-up that runs on every way out of a scope, the exceptional ones
// included: a guard object instead of a catch-and-rethrow block, which a second
// exit path added later would silently bypass.
//
//     auto restoreRedraw = win::ScopeExit([&] { setRedraw(list, true); });

#include <type_traits>
#include <utility>

namespace win {

template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) noexcept(std::is_nothrow_move_constructible_v<Action>)
        : action_(std::move(action)) {}
    ~ScopeExit() {
        if (armed_) action_();
    }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ScopeExit& operator=(ScopeExit&&) = delete;
    ScopeExit(ScopeExit&& other) noexcept(std::is_nothrow_move_constructible_v<Action>)
        : action_(std::move(other.action_)), armed_(std::exchange(other.armed_, false)) {}

    // The work is done another way: nothing runs at the end.
    void release() noexcept { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

template <typename Action>
ScopeExit(Action) -> ScopeExit<Action>;

}  // namespace win
