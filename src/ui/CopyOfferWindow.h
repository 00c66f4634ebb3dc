#pragma once
// The small window that offers a copy when a backup drive arrives, or
// reminds of projects due while their drives are away. It shows at the
// corner of the screen without taking the focus or the keyboard from what
// the user is doing, and nothing waits for its answer: the answer is handed
// to `answered`, and the window hides itself.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/FramedWindow.h"

namespace ui {

inline constexpr const wchar_t* CopyOfferWindowClassName = L"Quorvane.Kestomar.CopyOffer";

class CopyOfferWindow final : public win::FramedWindow {
public:
    // `projects`: one line per project to pick from, where several are
    // offered; empty for one offer or a reminder. `acceptText`: the accepting
    // button's caption, none for a reminder (which only has Close).
    CopyOfferWindow(std::wstring text, std::vector<std::wstring> projects, std::optional<std::wstring> acceptText);

    // Shows the window at the bottom right of the work area (`stacked`:
    // above as many windows of its height), without activating it. The
    // answer: the index of the project picked (0 where only one is offered),
    // or none when declined or closed.
    void show(std::function<void(std::optional<std::size_t>)> answered, int stacked = 0);

protected:
    win::Frame frame() const override;
    void createControls() override;
    void onCommand(int id, int notification, HWND control) override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    int defaultButtonId() const override { return 0; }

private:
    void answer(std::optional<std::size_t> picked);
    void placeAtCorner(int stacked);

    std::wstring text_;
    std::vector<std::wstring> projects_;
    std::optional<std::wstring> acceptText_;
    std::function<void(std::optional<std::size_t>)> answered_;
    HWND list_ = nullptr;
    HWND accept_ = nullptr;
};

}  // namespace ui
