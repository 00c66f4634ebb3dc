#include "win/AnsiCodePage.h"

#include <windows.h>

#include "win/ErrorBox.h"

namespace win {

std::wstring AnsiCodePage::toWide(std::string_view ansi) const {
    if (ansi.empty()) return {};
    const int inLength = static_cast<int>(ansi.size());
    int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), inLength, nullptr, 0);
    if (length <= 0) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"MultiByteToWideChar", error);
    }
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), inLength, text.data(), length);
    return text;
}

std::string AnsiCodePage::toAnsi(std::wstring_view text) const {
    if (text.empty()) return {};
    const int inLength = static_cast<int>(text.size());
    // No best-fit mapping: a character the code page lacks becomes its default
    // character, never a look-alike letter that would name another folder.
    int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), inLength, nullptr, 0, nullptr,
                                       nullptr);
    if (length <= 0) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"WideCharToMultiByte", error);
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), inLength, bytes.data(), length, nullptr,
                          nullptr);
    return bytes;
}

bool AnsiCodePage::canRepresent(std::wstring_view text) const {
    if (text.empty()) return true;
    // Best-fit mapping would turn characters into look-alikes ("ą" into "a"),
    // which names a different folder; ask for exact conversion only.
    const int inLength = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), inLength, nullptr,
                                       0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), inLength, bytes.data(), length,
                          nullptr, &usedDefault);
    return !usedDefault && toWide(bytes) == text;
}

}  // namespace win
