#include "win/AnsiCodePage.h"

#include <windows.h>

#include "win/ErrorBox.h"

namespace win {

WideToAnsiOptions WideToAnsiOptionsFor(unsigned int codePage) noexcept {
    // No best-fit mapping wherever it is allowed: a character the code page
    // lacks becomes its default character, never a look-alike letter that
    // would name another folder.
    constexpr WideToAnsiOptions exact{WC_NO_BEST_FIT_CHARS, true};
    // The code pages whose dwFlags must be 0 (UTF-8 and GB18030 allow only
    // WC_ERR_INVALID_CHARS besides). They have no best-fit table to avoid,
    // and what they cannot hold is found by converting back instead.
    constexpr WideToAnsiOptions plain{0, false};
    switch (codePage) {
        case 42:      // Symbol
        case 50220:   // ISO-2022 Japanese
        case 50221:
        case 50222:
        case 50225:   // ISO-2022 Korean
        case 50227:   // ISO-2022 Simplified Chinese
        case 50229:   // ISO-2022 Traditional Chinese
        case 54936:   // GB18030
        case 65000:   // UTF-7
        case 65001:   // UTF-8
            return plain;
        default:
            // 57002 to 57011: ISCII.
            return codePage >= 57002 && codePage <= 57011 ? plain : exact;
    }
}

AnsiCodePage::AnsiCodePage() : codePage_(::GetACP()) {}

AnsiCodePage::AnsiCodePage(unsigned int codePage) : codePage_(codePage) {}

std::wstring AnsiCodePage::toWide(std::string_view ansi) const {
    if (ansi.empty()) return {};
    const int inLength = static_cast<int>(ansi.size());
    int length = ::MultiByteToWideChar(codePage_, 0, ansi.data(), inLength, nullptr, 0);
    if (length <= 0) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"MultiByteToWideChar", error);
    }
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage_, 0, ansi.data(), inLength, text.data(), length);
    return text;
}

std::string AnsiCodePage::toAnsi(std::wstring_view text) const {
    if (text.empty()) return {};
    const int inLength = static_cast<int>(text.size());
    const DWORD flags = WideToAnsiOptionsFor(codePage_).flags;
    int length = ::WideCharToMultiByte(codePage_, flags, text.data(), inLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"WideCharToMultiByte", error);
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage_, flags, text.data(), inLength, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

bool AnsiCodePage::canRepresent(std::wstring_view text) const {
    if (text.empty()) return true;
    const WideToAnsiOptions options = WideToAnsiOptionsFor(codePage_);
    const int inLength = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    BOOL* reportDefault = options.reportsDefaultUse ? &usedDefault : nullptr;
    int length = ::WideCharToMultiByte(codePage_, options.flags, text.data(), inLength, nullptr, 0, nullptr,
                                       reportDefault);
    if (length <= 0 || usedDefault) return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage_, options.flags, text.data(), inLength, bytes.data(), length, nullptr,
                          reportDefault);
    // The trip back also catches what no used-default flag reports: a lone
    // surrogate that UTF-8 turns into U+FFFD, a best-fit look-alike.
    return !usedDefault && toWide(bytes) == text;
}

}  // namespace win
