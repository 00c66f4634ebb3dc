// Conversion to the ANSI code page with the flags Windows accepts for it.
#include <gtest/gtest.h>

#include <windows.h>

#include "win/AnsiCodePage.h"

using namespace win;

namespace {

// The whole text through the system's conversion in one call, with the flags
// the code page takes: what every save wrote before ASCII was copied.
std::string ConvertedAtOnce(unsigned int codePage, const std::wstring& text) {
    if (text.empty()) return {};
    const DWORD flags = WideToAnsiOptionsFor(codePage).flags;
    const int inLength = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(codePage, flags, text.data(), inLength, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, flags, text.data(), inLength, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

TEST(AnsiCodePage, AsksForExactConversionOnlyWhereWindowsAllowsIt) {
    struct Case {
        unsigned int codePage;
        bool exact;  // WC_NO_BEST_FIT_CHARS and a used-default pointer are accepted
    };
    const Case cases[] = {
        {1252, true},
        {1250, true},
        {1251, true},
        {932, true},
        {936, true},
        {949, true},
        {950, true},
        {874, true},
        {437, true},
        {20127, true},
        {28591, true},
        {65001, false},
        {65000, false},
        {54936, false},
        {42, false},
        {50220, false},
        {50221, false},
        {50222, false},
        {50225, false},
        {50227, false},
        {50229, false},
        {57002, false},
        {57006, false},
        {57011, false},
        {57001, true},
        {57012, true},
        {50223, true},
        {50228, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const WideToAnsiOptions options = WideToAnsiOptionsFor(c.codePage);
        EXPECT_EQ(options.flags, c.exact ? static_cast<unsigned long>(WC_NO_BEST_FIT_CHARS) : 0ul);
        EXPECT_EQ(options.reportsDefaultUse, c.exact);
    }
}

TEST(AnsiCodePage, UnderUtf8EveryPathIsRepresentableAndWrittenAsUtf8) {
    const AnsiCodePage utf8(CP_UTF8);
    const std::wstring polish = L"C:\\Zdj\u0119cia\\\u017C\u00F3\u0142w \u20AC \U0001F600";
    EXPECT_TRUE(utf8.canRepresent(polish));
    EXPECT_EQ(utf8.toAnsi(L"\u0119\u20AC"), "\xC4\x99\xE2\x82\xAC");
    EXPECT_EQ(utf8.toWide(utf8.toAnsi(polish)), polish);
    // A lone surrogate has no UTF-8 form: it would name another folder.
    EXPECT_FALSE(utf8.canRepresent(std::wstring(L"a") + wchar_t(0xD800) + L"b"));
}

TEST(AnsiCodePage, AWesternCodePageRefusesWhatItLacksAndNeverBestFits) {
    const AnsiCodePage western(1252);
    EXPECT_TRUE(western.canRepresent(L"C:\\Caf\u00E9 \u20AC"));
    EXPECT_FALSE(western.canRepresent(L"Zdj\u0119cia"));
    // Best fit would write "e" for U+0119 and so name another folder.
    EXPECT_EQ(western.toAnsi(L"\u0119\u00E9"), "?\xE9");
}

TEST(AnsiCodePage, CopyingAsciiGivesTheBytesOfConvertingAtOnceInWholeOrInPieces) {
    std::wstring allAscii;
    for (wchar_t c = 0; c < 0x80; ++c) allAscii += c;
    const std::wstring emoji = L"\U0001F600";
    const std::wstring texts[] = {
        allAscii,
        L"C:\\Zdj\u0119cia\\\u017C\u00F3\u0142w \u20AC " + emoji + L" x",
        L"\u00E9" + std::wstring(32, L'a') + L"\u0119" + std::wstring(33, L'b') + L"\u00FC" + std::wstring(100, L'c'),
        // Another character last in a run of 32, where a block copy checks last.
        std::wstring(31, L'd') + L"\u00E9" + std::wstring(63, L'e') + L"\u0119" + std::wstring(40, L'f'),
        L"\u65E5\u672C\u8A9E\u306E\u30D5\u30A9\u30EB\u30C0\\test\uFF21\u0416\u00A5",
        std::wstring(L"a") + wchar_t(0xD800) + L"b" + wchar_t(0xDC00) + emoji + wchar_t(0xD83D),
        std::wstring(70000, L'\u00E9') + L"x" + std::wstring(70000, L'\u4E2D') + std::wstring(40, L'y'),
    };
    // UTF-7 (stateful) and EBCDIC 037 (ASCII letters elsewhere) are converted
    // whole; Wine 8 has no GB18030 or ISO-2022 to try.
    for (unsigned int codePage : {1252u, 1250u, 1251u, 874u, 932u, 936u, 949u, 950u, 65001u, 65000u, 37u}) {
        const AnsiCodePage ansi(codePage);
        for (const std::wstring& text : texts) {
            SCOPED_TRACE(testing::Message() << "code page " << codePage << ", text of " << text.size());
            const std::string whole = ConvertedAtOnce(codePage, text);
            ASSERT_EQ(ansi.toAnsi(text), whole);
            std::string appended = "kept";
            ansi.appendAnsi(text, appended);
            EXPECT_EQ(appended, "kept" + whole);
            // UTF-7 is no system's ANSI code page: pieces are promised for those only.
            if (text.size() > 1000 || codePage == 65000) continue;
            // Cut wherever a side is ASCII, as the project file's pieces are.
            std::string inPieces;
            std::size_t start = 0;
            for (std::size_t i = 1; i < text.size(); ++i) {
                if (text[i - 1] < 0x80 || text[i] < 0x80) {
                    ansi.appendAnsi(std::wstring_view(text).substr(start, i - start), inPieces);
                    start = i;
                }
            }
            ansi.appendAnsi(std::wstring_view(text).substr(start), inPieces);
            EXPECT_EQ(inPieces, whole);
        }
    }
}

}  // namespace
