#pragma once
// A project handed over by a second start while the user answers the save
// question, picks a project file or a project opens (its boxes wait for the
// user) waits until that command is over. Opened at once, it would take the
// place of the project the question is about, and a "Yes" would save the
// other project; or it would open inside the open under way, whose remaining
// entries would join it.

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

namespace ui {

class HandOverHold {
public:
    // Holds hand-overs for as long as it lives; holds nest, and the outermost
    // one to end lets a waiting project go.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(HandOverHold& hold) : hold_(hold) { ++hold_.depth_; }
        ~Scope() { hold_.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HandOverHold& hold_;
    };

    void attach(HWND window) noexcept { window_ = window; }
    bool holding() const noexcept { return depth_ > 0; }
    // The project to open once no hold is left; a later one replaces it.
    void keep(std::wstring path) { waiting_ = std::move(path); }
    // Forgets the waiting project: the command that held it opens one the
    // user chose after it came.
    void drop() noexcept { waiting_.reset(); }
    // The waiting project, once no hold is left.
    std::optional<std::wstring> take();

private:
    void end() noexcept;

    HWND window_ = nullptr;
    int depth_ = 0;
    std::optional<std::wstring> waiting_;
};

}  // namespace ui
