#include "core/SplitDelimited.h"

#include <gtest/gtest.h>

namespace core {
namespace {

struct SplitCase {
    const wchar_t* text;
    std::vector<std::wstring> fields;
};

TEST(SplitDelimited, CutsAtEveryDelimiterAndReadsQuotedFields) {
    const SplitCase cases[] = {
        {L"", {}},
        {L"C:\\a.vlpj", {L"C:\\a.vlpj"}},
        {L"a;b", {L"a", L"b"}},
        // Empty fields survive everywhere, including after a trailing ";".
        {L"a;;b", {L"a", L"", L"b"}},
        {L";a", {L"", L"a"}},
        {L"a;", {L"a", L""}},
        {L";", {L"", L""}},
        {L";;", {L"", L"", L""}},
        // Nothing is trimmed.
        {L" a ; b ", {L" a ", L" b "}},
        {L" ", {L" "}},
        // Quoted fields: "" is one quote, the delimiter inside is kept.
        {L"\"a;b\";c", {L"a;b", L"c"}},
        {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
        {L"\"\"", {L""}},
        {L"\"\";x", {L"", L"x"}},
        {L"\"a\";", {L"a", L""}},
        // An unclosed quote runs to the end of the text.
        {L"\"a;b", {L"a;b"}},
        {L"\"", {L""}},
        {L"\"\"\"", {L"\""}},
        // Text after the closing quote is a further field.
        {L"\"a\"b;c", {L"a", L"b", L"c"}},
        {L"\"a\" ;c", {L"a", L" ", L"c"}},
        // A quote not at the start of a field is an ordinary character.
        {L"a\"b;c\"", {L"a\"b", L"c\""}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitDelimited(L';', c.text), c.fields) << ::testing::PrintToString(std::wstring(c.text));
    }
}

TEST(SplitDelimited, UsesTheGivenDelimiterOnly) {
    EXPECT_EQ(SplitDelimited(L',', L"a;b,c"), (std::vector<std::wstring>{L"a;b", L"c"}));
}

TEST(JoinWithSemicolons, PutsOneSemicolonBetweenEntries) {
    EXPECT_EQ(JoinWithSemicolons({}), L"");
    EXPECT_EQ(JoinWithSemicolons({L"C:\\a.vlpj"}), L"C:\\a.vlpj");
    EXPECT_EQ(JoinWithSemicolons({L"a", L"", L"b"}), L"a;;b");
    EXPECT_EQ(JoinWithSemicolons({L"a", L""}), L"a;");
}

TEST(JoinWithSemicolons, QuotesOnlyEntriesThatWouldNotComeBackWhole) {
    struct Case {
        std::vector<std::wstring> entries;
        const wchar_t* joined;
    };
    const Case cases[] = {
        // A folder name may hold ";": unquoted, one recent project became two.
        {{L"C:\\a;b\\p.vlpj", L"D:\\q.vlpj"}, L"\"C:\\a;b\\p.vlpj\";D:\\q.vlpj"},
        {{L";"}, L"\";\""},
        {{L"\"quoted\" start"}, L"\"\"\"quoted\"\" start\""},
        {{L"\""}, L"\"\"\"\""},
        // A lone empty entry is not an empty list.
        {{L""}, L"\"\""},
        // A quote further in is an ordinary character and stays as it is.
        {{L"a\"b", L"c\""}, L"a\"b;c\""},
        {{L"", L""}, L";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.entries));
        EXPECT_EQ(JoinWithSemicolons(c.entries), c.joined);
        EXPECT_EQ(SplitDelimited(L';', c.joined), c.entries);
    }
}

TEST(JoinWithSemicolons, RoundTripsPlainPathsThroughSplit) {
    const std::vector<std::wstring> paths = {L"C:\\P\\one.vlpj", L"", L"D:\\two words.vlpj", L""};
    EXPECT_EQ(SplitDelimited(L';', JoinWithSemicolons(paths)), paths);
}

}  // namespace
}  // namespace core
