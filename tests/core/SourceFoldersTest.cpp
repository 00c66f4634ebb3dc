#include "core/SourceFolders.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(LastPathComponent, KeepsOnlyTheNameAfterTheLastBackslash) {
    EXPECT_EQ(LastPathComponent(L"C:\\Data\\Photos"), L"Photos");
    EXPECT_EQ(LastPathComponent(L"\\\\server\\share\\Deep\\x y"), L"x y");
    EXPECT_EQ(LastPathComponent(L"D:\\Other"), L"Other");
    EXPECT_EQ(LastPathComponent(L"E:\\"), L"");
    EXPECT_EQ(LastPathComponent(L"plain"), L"plain");
}

TEST(ParentMatchesRoot, ComparesExactlyWithOneBackslashAppended) {
    struct Case {
        const wchar_t* item;
        const wchar_t* root;
        bool matches;
    };
    const Case cases[] = {
        {L"C:\\Data\\x", L"C:\\Data", true},
        {L"C:\\Data\\x", L"C:\\Data\\", true},  // no second backslash appended
        {L"C:\\Data\\x", L"C:\\data", false},   // letter case counts
        {L"C:\\Data\\x", L"C:\\Data\\\\", false},
        {L"C:\\Data\\Sub\\x", L"C:\\Data", false},
        {L"C:\\Database\\x", L"C:\\Data", false},
        {L"C:\\Data\\x", L"C:\\Data ", false},  // a blank is part of the root
        {L"E:\\x", L"E:", true},
        {L"E:\\x", L"E:\\", true},
        {L"x", L"C:\\Data", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParentMatchesRoot(c.item, c.root), c.matches)
            << ::testing::PrintToString(std::wstring(c.item)) << " under " << ::testing::PrintToString(std::wstring(c.root));
    }
}

TEST(ContainsIgnoringCase, FindsNamesThatDifferOnlyInCase) {
    const std::vector<std::wstring> names{L"photos", L"\u00C9t\u00E9"};
    EXPECT_TRUE(ContainsIgnoringCase(names, L"Photos"));
    EXPECT_TRUE(ContainsIgnoringCase(names, L"\u00E9T\u00C9"));
    EXPECT_FALSE(ContainsIgnoringCase(names, L"Photo"));
    EXPECT_FALSE(ContainsIgnoringCase({}, L""));
}

TEST(SourceListColumns, OnePer250AndAtLeastOne) {
    EXPECT_EQ(SourceListColumns(514), 2);
    EXPECT_EQ(SourceListColumns(749), 2);
    EXPECT_EQ(SourceListColumns(750), 3);
    EXPECT_EQ(SourceListColumns(760), 3);
    EXPECT_EQ(SourceListColumns(249), 1);
    EXPECT_EQ(SourceListColumns(0), 1);
}

}  // namespace
}  // namespace core
