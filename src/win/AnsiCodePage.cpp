#include "win/AnsiCodePage.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "win/ErrorBox.h"
#include "win/Result.h"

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
    case 42:     // Symbol
    case 50220:  // ISO-2022 Japanese
    case 50221:
    case 50222:
    case 50225:  // ISO-2022 Korean
    case 50227:  // ISO-2022 Simplified Chinese
    case 50229:  // ISO-2022 Traditional Chinese
    case 54936:  // GB18030
    case 65000:  // UTF-7
    case 65001:  // UTF-8
        return plain;
    default:
        // 57002 to 57011: ISCII.
        return codePage >= 57002 && codePage <= 57011 ? plain : exact;
    }
}

namespace {

// Most ASCII text in a row that is still converted with the characters
// around it rather than copied: one conversion call costs about as much as
// copying a few dozen characters.
constexpr std::size_t ShortAscii = 32;

bool IsAscii(wchar_t c) { return static_cast<unsigned long>(c) < 0x80; }

// Copies the ASCII characters at the start of the text as bytes; returns how
// many there were. A block at a time where it can, through local copies: the
// output is char, which may alias the text, so a loop straight from one to the
// other stays a character at a time unless the compiler adds run-time checks
// (-O2 does not), where blocks of locals become a few vector instructions.
std::size_t CopyAscii(std::wstring_view text, char* out) {
    constexpr std::size_t Block = 32;
    const wchar_t* in = text.data();
    std::size_t i = 0;
    for (; i + Block <= text.size(); i += Block) {
        wchar_t chunk[Block];
        std::memcpy(chunk, in + i, sizeof chunk);
        unsigned long any = 0;
        for (const wchar_t c : chunk) any |= static_cast<unsigned long>(c);
        if (any >= 0x80) break;
        char bytes[Block];
        for (std::size_t k = 0; k < Block; ++k) bytes[k] = static_cast<char>(chunk[k]);
        std::memcpy(out + i, bytes, Block);
    }
    while (i < text.size() && IsAscii(in[i])) {
        out[i] = static_cast<char>(in[i]);
        ++i;
    }
    return i;
}

// Where the text from `from` on stops being mostly other characters: at the
// next stretch of more than ShortAscii ASCII characters, or at its end.
std::size_t EndOfOtherText(std::wstring_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size()) {
        if (!IsAscii(text[i])) {
            ++i;
            continue;
        }
        std::size_t ascii = i;
        while (ascii < text.size() && IsAscii(text[ascii]) && ascii - i <= ShortAscii) ++ascii;
        if (ascii - i > ShortAscii || ascii == text.size()) return i;
        i = ascii;
    }
    return text.size();
}

// Measured once per code page rather than assumed: the table-driven code
// pages (one or two bytes a character) and UTF-8 convert each character on
// its own, and the ANSI ones among them keep ASCII as it is. The stateful
// ones (ISO-2022, UTF-7) and GB18030 are converted whole.
bool CopiesAscii(unsigned int codePage, const CPINFO& info) {
    if (info.MaxCharSize > 2 && codePage != CP_UTF8) return false;
    wchar_t ascii[0x80];
    for (wchar_t c = 0; c < 0x80; ++c) ascii[c] = c;
    char bytes[2 * 0x80];
    const int length = ::WideCharToMultiByte(codePage, WideToAnsiOptionsFor(codePage).flags, ascii, 0x80, bytes,
                                             static_cast<int>(sizeof bytes), nullptr, nullptr);
    if (length != 0x80) return false;
    for (int i = 0; i < 0x80; ++i) {
        if (bytes[i] != static_cast<char>(i)) return false;
    }
    return true;
}

}  // namespace

AnsiCodePage::AnsiCodePage() : AnsiCodePage(::GetACP()) {}

AnsiCodePage::AnsiCodePage(unsigned int codePage) : codePage_(codePage), copiesAscii_(false), maxBytesPerUnit_(0) {
    CPINFO info{};
    if (::GetCPInfo(codePage, &info)) {
        copiesAscii_ = CopiesAscii(codePage, info);
        maxBytesPerUnit_ = info.MaxCharSize;
    }
}

std::wstring AnsiCodePage::toWide(std::string_view ansi) const {
    if (ansi.empty()) return {};
    const int inLength = static_cast<int>(ansi.size());
    const int length = ::MultiByteToWideChar(codePage_, 0, ansi.data(), inLength, nullptr, 0);
    ThrowLastErrorIf(length <= 0, L"MultiByteToWideChar");
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage_, 0, ansi.data(), inLength, text.data(), length);
    return text;
}

std::string AnsiCodePage::toAnsi(std::wstring_view text) const {
    std::string bytes;
    appendAnsi(text, bytes);
    return bytes;
}

void AnsiCodePage::appendAnsi(std::wstring_view text, std::string& bytes) const {
    if (!copiesAscii_) {
        appendConverted(text, bytes);
        return;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        const std::size_t at = bytes.size();
        bytes.resize(at + (text.size() - done));
        const std::size_t other = done + CopyAscii(text.substr(done), bytes.data() + at);
        bytes.resize(at + (other - done));
        if (other == text.size()) break;
        done = EndOfOtherText(text, other);
        appendConverted(text.substr(other, done - other), bytes);
    }
}

void AnsiCodePage::appendConverted(std::wstring_view text, std::string& bytes) const {
    if (text.empty()) return;
    const int inLength = static_cast<int>(text.size());
    const DWORD flags = WideToAnsiOptionsFor(codePage_).flags;
    const std::size_t at = bytes.size();
    if (maxBytesPerUnit_ != 0 && text.size() <= 0x10000) {
        // Short text: converted once into room enough for any result,
        // rather than measured first.
        bytes.resize(at + text.size() * maxBytesPerUnit_);
        const int length = ::WideCharToMultiByte(codePage_, flags, text.data(), inLength, bytes.data() + at,
                                                 static_cast<int>(bytes.size() - at), nullptr, nullptr);
        if (length <= 0) {
            const DWORD error = ::GetLastError();
            bytes.resize(at);
            throw SystemError(L"WideCharToMultiByte", error);
        }
        bytes.resize(at + static_cast<std::size_t>(length));
        return;
    }
    const int length = ::WideCharToMultiByte(codePage_, flags, text.data(), inLength, nullptr, 0, nullptr, nullptr);
    ThrowLastErrorIf(length <= 0, L"WideCharToMultiByte");
    bytes.resize(at + static_cast<std::size_t>(length));
    ::WideCharToMultiByte(codePage_, flags, text.data(), inLength, bytes.data() + at, length, nullptr, nullptr);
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
