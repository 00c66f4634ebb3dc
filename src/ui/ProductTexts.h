#pragma once
// Texts about the product that more than one window shows.

namespace ui {

inline constexpr const wchar_t* CopyrightText = L"Copyright \u00A9 2026 Quorvane";

}  // namespace ui
