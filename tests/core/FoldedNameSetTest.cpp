#include "core/FoldedNameSet.h"

#include <gtest/gtest.h>

#include "core/SourceFolders.h"

namespace core {
namespace {

// The set must answer exactly as the duplicate rule does, letter by letter.
TEST(FoldedNameSet, RefusesWhatTheDuplicateRuleCallsADuplicate) {
    const std::vector<std::wstring> listed{L"photos", L"\u00C9t\u00E9", L"\u0391\u03B8\u03AE\u03BD\u03B1",
                                           L"\u041C\u043E\u0441\u043A\u0432\u0430", L"Istanbul"};
    // Whether each name is a duplicate is written out here, not worked out
    // with the folding both the set and the rule use.
    const struct {
        std::wstring name;
        bool duplicate;
    } cases[] = {
        {L"PHOTOS", true},
        {L"Photo", false},
        {L"photos ", false},
        {L"\u00E9T\u00C9", true},
        {L"\u0391\u0398\u03AE\u039D\u0391", true},
        {L"\u041C\u041E\u0421\u041A\u0412\u0410", true},
        {L"\u0130stanbul", false},  // dotted capital I is left as it is
        {L"ISTANBUL", true},
        {L"", false},
    };
    for (const auto& c : cases) {
        FoldedNameSet set(listed);
        EXPECT_EQ(!set.insert(c.name), c.duplicate) << ::testing::PrintToString(c.name);
        EXPECT_EQ(ContainsIgnoringCase(listed, c.name), c.duplicate) << ::testing::PrintToString(c.name);
    }
}

TEST(FoldedNameSet, ANameAddedCountsForTheNamesAfterIt) {
    FoldedNameSet set({L"Alpha"});
    EXPECT_TRUE(set.insert(L"Beta"));
    EXPECT_FALSE(set.insert(L"BETA"));
    EXPECT_FALSE(set.insert(L"alpha"));
    EXPECT_TRUE(set.insert(L"Gamma"));
}

}  // namespace
}  // namespace core
