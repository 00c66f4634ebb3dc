/*
 * Checks the search for a name regardless of letter case, accented letters included, and the
 * column count for a list's width.
 */
#include "core/SourceFolders.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(ContainsIgnoringCase, FindsNamesThatDifferOnlyInCase) {
    const std::vector<std::wstring> names{L"photos", L"\u00C9t\u00E9"};
    EXPECT_TRUE(ContainsIgnoringCase(names, L"Photos"));
    EXPECT_TRUE(ContainsIgnoringCase(names, L"\u00E9T\u00C9"));
    EXPECT_FALSE(ContainsIgnoringCase(names, L"Photo"));
    EXPECT_FALSE(ContainsIgnoringCase({}, L""));
}

// The width is divided by 250 and rounded down, so 749 gives 2; below 250 it stays at 1.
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
