#pragma once
// The process's ANSI code page (CP_ACP), for files read or written for other programs.

#include "core/TextEncoding.h"

namespace win {

// What WideCharToMultiByte accepts for a code page. Windows refuses
// WC_NO_BEST_FIT_CHARS (ERROR_INVALID_FLAGS) and a used-default pointer for
// UTF-8, which is the ANSI code page under "Beta: Use Unicode UTF-8", and for
// a few others; Wine accepts both everywhere, so only this table keeps the
// calls right on Windows.
struct WideToAnsiOptions {
    unsigned long flags;     // WC_NO_BEST_FIT_CHARS, or 0 where it is refused
    bool reportsDefaultUse;  // a used-default pointer may be passed
};
WideToAnsiOptions WideToAnsiOptionsFor(unsigned int codePage) noexcept;

class AnsiCodePage final : public core::CodePage {
public:
    AnsiCodePage();  // the process's ANSI code page
    explicit AnsiCodePage(unsigned int codePage);

    std::wstring toWide(std::string_view ansi) const override;
    std::string toAnsi(std::wstring_view text) const override;
    void appendAnsi(std::wstring_view text, std::string& bytes) const override;
    // True when every character survives the trip to the code page and back.
    bool canRepresent(std::wstring_view text) const;

private:
    void appendConverted(std::wstring_view text, std::string& bytes) const;

    unsigned int codePage_;
    // ASCII comes out as the same bytes and each character converts on its
    // own, so ASCII text is copied rather than converted (a large project
    // file is almost all ASCII, and the system's conversion of it costs more
    // than writing it).
    bool copiesAscii_;
    unsigned int maxBytesPerUnit_;  // at most this many bytes per UTF-16 unit
};

}  // namespace win
