/*
 * These tests pin down how bytes become wide text and back, how an error carries its message, and
 * which letters count as equal when case is ignored. File bytes go through DecodeFileText, where a
 * leading byte order mark picks the encoding and its absence leaves the bytes to the code page
 * passed in. Damaged Unicode must yield U+FFFD and never cost the characters around it. Emoji
 * supplies a character outside the 16-bit range, so that surrogate pairs are exercised as well.
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/TextCase.h"
#include "TestDoubles.h"

namespace core {
namespace {

// U+1F600 as std::wstring holds it on this platform.
std::wstring Emoji() {
    // A 16-bit wchar_t needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
    if constexpr (sizeof(wchar_t) == 2) {
        return {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    } else {
        return std::wstring(1, static_cast<wchar_t>(0x1F600));
    }
}

TEST(DecodeFileText, ByteOrderMarkSelectsEncodingAndIsDropped) {
    const testing::Latin1CodePage ansi;
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring text;
    };
    // The UTF-16 bytes need an explicit length because they hold NULs, at which a plain literal
    // would end. Literals are split before a letter such as A, since a hex escape would otherwise
    // take it as a further digit.
    const Case cases[] = {
        {"ANSI", "A\xE9", L"A\u00E9"},
        {"ANSI bytes that look like UTF-8 stay ANSI", "\xC3\xA9", L"\u00C3\u00A9"},
        {"UTF-8",
         "\xEF\xBB\xBF"
         "A\xC3\xA9\xE2\x82\xAC",
         L"A\u00E9\u20AC"},
        {"UTF-8 4-byte", "\xEF\xBB\xBF\xF0\x9F\x98\x80", Emoji()},
        {"UTF-16 LE", std::string("\xFF\xFE"
                                  "A\0\xAC\x20",
                                  6),
         L"A\u20AC"},
        {"UTF-16 BE", std::string("\xFE\xFF\0A\x20\xAC", 6), L"A\u20AC"},
        {"UTF-16 LE pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), Emoji()},
        {"BOM only", "\xEF\xBB\xBF", L""},
        {"empty", "", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeFileText(c.bytes, ansi), c.text) << c.name;
    }
}

TEST(DecodeFileText, DamagedUnicodeDecodesToReplacementCharacters) {
    const testing::Latin1CodePage ansi;
    // Truncated sequence, stray continuation byte, overlong "/", encoded surrogate.
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF"
                             "a\xE2\x82"
                             "b\x80"
                             "c\xC0\xAF"
                             "d\xED\xA0\x80",
                             ansi),
              L"a\uFFFDb\uFFFDc\uFFFDd\uFFFD");
    // An odd byte at the end of UTF-16.
    EXPECT_EQ(DecodeFileText(std::string("\xFF\xFE"
                                         "A\0B",
                                         5),
                             ansi),
              L"A\uFFFD");
}

// The bytes 3D D8 41 00 are the little-endian units D83D and 0041. A decoder that took the second
// unit as the pair's other half would lose the A.
TEST(DecodeUtf16, LoneSurrogateDoesNotSwallowTheNextCharacter) {
    const std::wstring text = DecodeUtf16(std::string("\x3D\xD8"
                                                      "A\0",
                                                      4),
                                          false);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[1], L'A');
}

TEST(EncodeUtf8, RoundTripsThroughDecode) {
    const std::wstring text = L"C:\\Daten\\\u00C4rger \u20AC " + Emoji();
    EXPECT_EQ(EncodeUtf8(L"A\u00E9\u20AC"), "A\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
}

TEST(Error, KeepsWideMessageAndGivesUtf8What) {
    const Error error(L"Cannot open \u00C4.vlpj");
    EXPECT_EQ(error.message(), L"Cannot open \u00C4.vlpj");
    EXPECT_STREQ(error.what(), "Cannot open \xC3\x84.vlpj");
    const Error copy = error;
    EXPECT_EQ(copy.message(), error.message());
}

TEST(FoldCase, MatchesLettersOfCommonScriptsOnly) {
    EXPECT_TRUE(EqualsIgnoreCase(L"Source", L"SOURCE"));
    EXPECT_TRUE(EqualsIgnoreCase(L"\u00E4\u00FE\u00FF", L"\u00C4\u00DE\u0178"));  // Latin-1
    EXPECT_TRUE(EqualsIgnoreCase(L"\u0101\u013A\u017E", L"\u0100\u0139\u017D"));  // Extended-A, both parities
    // Final and ordinary small sigma both equal the one capital. The two Cyrillic pairs lie 0x20
    // and 0x50 apart, so no single offset covers them.
    EXPECT_TRUE(EqualsIgnoreCase(L"\u03C3\u03C2\u0439\u0451", L"\u03A3\u03A3\u0419\u0401"));
    // These signs differ by 0x20 just as the letters around them do, so folding by offset alone
    // would wrongly join them.
    EXPECT_FALSE(EqualsIgnoreCase(L"\u00F7", L"\u00D7"));  // division and multiplication signs
    EXPECT_FALSE(EqualsIgnoreCase(L"i", L"\u0130"));
    EXPECT_FALSE(EqualsIgnoreCase(L"[", L"{"));  // ASCII neighbours of the letters
    EXPECT_FALSE(EqualsIgnoreCase(L"ab", L"a"));
}

}  // namespace
}  // namespace core
