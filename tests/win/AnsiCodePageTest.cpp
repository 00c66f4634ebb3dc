// Conversion to the ANSI code page with the flags Windows accepts for it.
#include <gtest/gtest.h>

#include <windows.h>

#include "win/AnsiCodePage.h"

using namespace win;

namespace {

TEST(AnsiCodePage, AsksForExactConversionOnlyWhereWindowsAllowsIt) {
    struct Case {
        unsigned int codePage;
        bool exact;  // WC_NO_BEST_FIT_CHARS and a used-default pointer are accepted
    };
    const Case cases[] = {
        {1252, true},   {1250, true},   {1251, true},   {932, true},    {936, true},   {949, true},
        {950, true},    {874, true},    {437, true},    {20127, true},  {28591, true},
        {65001, false}, {65000, false}, {54936, false}, {42, false},    {50220, false}, {50221, false},
        {50222, false}, {50225, false}, {50227, false}, {50229, false}, {57002, false}, {57006, false},
        {57011, false}, {57001, true},  {57012, true},  {50223, true},  {50228, true},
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

}  // namespace
