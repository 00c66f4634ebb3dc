/*
 * One table of command, day count and label fills the submenu, turns a chosen command back into an
 * interval and decides which item is checked, so a further choice needs a row there and an
 * identifier.
 */
#include "ui/CopyIntervalMenu.h"

#include <iterator>

#include "ui/ControlIds.h"

namespace ui {
namespace {

struct Choice {
    int id;
    int days;  // 0: never
    const wchar_t* text;
};

constexpr Choice Choices[] = {
    {MainIds::MenuCopyEveryDay, 1, L"Copy every &day"},
    {MainIds::MenuCopyEvery7Days, 7, L"Copy every &7 days"},
    {MainIds::MenuCopyEvery14Days, 14, L"Copy every &14 days"},
    {MainIds::MenuCopyEvery30Days, 30, L"Copy every &30 days"},
    {MainIds::MenuCopyNever, 0, L"&Never"},
};

// 0 days becomes Never() here. update() compares through this too, so the check mark is right
// whatever day count Never() carries.
core::CopyInterval IntervalOf(const Choice& choice) {
    return choice.days ? core::CopyInterval{choice.days} : core::CopyInterval::Never();
}

}  // namespace

void CopyIntervalMenu::attach(HMENU submenu) {
    menu_ = submenu;
    for (const Choice& choice : Choices) {
        if (choice.days == 0) ::AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(choice.id), choice.text);
    }
}

std::optional<core::CopyInterval> CopyIntervalMenu::choiceOf(int commandId) noexcept {
    for (const Choice& choice : Choices)
        if (choice.id == commandId) return IntervalOf(choice);
    return std::nullopt;
}

void CopyIntervalMenu::update(const core::CopyInterval& current, bool enabled) const {
    // There is nothing to update until attach() has given the menu. An interval that matches no
    // row, say 10 days, leaves every item unchecked.
    if (!menu_) return;
    for (const Choice& choice : Choices) {
        const auto id = static_cast<UINT>(choice.id);
        ::EnableMenuItem(menu_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        ::CheckMenuItem(menu_, id, MF_BYCOMMAND | (enabled && IntervalOf(choice).days == current.days ? MF_CHECKED : MF_UNCHECKED));
    }
}

}  // namespace ui
