/*
 * Converts between bytes and wide text in UTF-8, UTF-16 and, through the CodePage passed in, the
 * ANSI code page. DecodeFileText looks at the first bytes, strips a byte-order mark and hands the
 * rest to the decoder it names. The decoders build their text through AppendCodePoint wherever one
 * character may need two wide units. Damaged input becomes U+FFFD instead of an error, except that
 * surrogates pass through unchanged where UTF-16 units are copied one for one.
 */
#include "core/TextEncoding.h"

namespace core {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// wchar_t is 16 bits on Windows and 32 bits elsewhere; std::wstring holds
// UTF-16 in the first case and code points in the second.
void AppendCodePoint(std::wstring& out, char32_t c) {
    // With 16-bit units, U+1F600 less 0x10000 is 0xF600: its upper ten bits (0x3D) give D83D and
    // its lower ten (0x200) give DE00.
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(c));
}

}  // namespace

std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // The cast matters where char is signed: a byte such as E2 would be negative there and
        // pass the ASCII test below.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        // The smallest code point that needs this length; anything lower is an overlong form,
        // refused after the loop.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<wchar_t>(lead));
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1Fu, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0Fu, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07u, minimum = 0x10000;
        } else {
            // A continuation byte with no lead, or a byte from F8 up, costs one replacement and
            // one byte, so decoding resumes right after it.
            AppendCodePoint(out, ReplacementCharacter);
            ++i;
            continue;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        // The loop stops early at the end of the text or at a byte that is no continuation.
        std::size_t taken = 1;
        while (taken < length && i + taken < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + taken]);
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3Fu);
            ++taken;
        }
        // One replacement per broken sequence; the byte that broke it starts
        // the next one.
        if (taken < length || c < minimum || c > 0x10FFFF || IsSurrogate(c)) {
            AppendCodePoint(out, ReplacementCharacter);
        } else {
            AppendCodePoint(out, c);
        }
        // At least 1, since the lead byte is counted, so the loop moves on even after a broken
        // sequence.
        i += taken;
    }
    return out;
}

std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    // The extra unit leaves room for the replacement that an odd last byte adds.
    out.reserve(bytes.size() / 2 + 1);
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t index) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * index]);
        const auto second = static_cast<unsigned char>(bytes[2 * index + 1]);
        // The bytes 20 AC give 0x20AC when big-endian and 0xAC20 when little-endian.
        return bigEndian ? char32_t{first} << 8 | second : char32_t{second} << 8 | first;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if constexpr (sizeof(wchar_t) == 2) {
            // UTF-16 in, UTF-16 out: keep even a lone surrogate, as the
            // Windows file functions would.
            out.push_back(static_cast<wchar_t>(unit));
        } else {
            // A high surrogate joins the next unit only if that is a low one; otherwise it is
            // replaced alone and the next unit is read in its own right.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
                const char32_t low = unitAt(i + 1);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    AppendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            AppendCodePoint(out, IsSurrogate(unit) ? ReplacementCharacter : unit);
        }
    }
    // Half a unit is left over at the end: it shows as one replacement rather than vanishing.
    if (bytes.size() % 2 != 0) AppendCodePoint(out, ReplacementCharacter);
    return out;
}

std::string EncodeUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // Where wchar_t is 16 bits, a pair must be joined before encoding, because UTF-8 has
            // one four-byte form for the character and none for its halves.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const auto low = static_cast<char32_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        // Pairs are already joined, so a surrogate still here stands alone and cannot be written
        // as valid UTF-8.
        if (IsSurrogate(c) || c > 0x10FFFF) c = ReplacementCharacter;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void AppendUtf16Le(std::wstring_view text, std::string& bytes) {
    auto appendUnit = [&bytes](char32_t unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
    };
    // Two bytes per wide character is exact unless a character needs a surrogate pair, which only
    // happens with a 32-bit wchar_t.
    bytes.reserve(bytes.size() + 2 * text.size());
    for (const wchar_t c : text) {
        const auto point = static_cast<char32_t>(c);
        if (point > 0xFFFF) {
            // The mask keeps the first unit within D800-DBFF whatever the value of the character.
            appendUnit(0xD800 + (((point - 0x10000) >> 10) & 0x3FF));
            appendUnit(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            appendUnit(point);
        }
    }
}

std::wstring DecodeFileText(std::string_view bytes, const CodePage& ansi) {
    // The mark is cut off before decoding, as the decoders would otherwise keep it as a U+FEFF
    // character at the start of the text.
    if (bytes.starts_with("\xEF\xBB\xBF")) return DecodeUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    return ansi.toWide(bytes);
}

}  // namespace core
