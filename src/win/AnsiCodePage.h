#pragma once
// The process's ANSI code page (CP_ACP), for files read or written for other programs.

#include "core/TextEncoding.h"

namespace win {

class AnsiCodePage final : public core::CodePage {
public:
    std::wstring toWide(std::string_view ansi) const override;
    std::string toAnsi(std::wstring_view text) const override;
    // True when every character survives the trip to the code page and back.
    bool canRepresent(std::wstring_view text) const;
};

}  // namespace win
