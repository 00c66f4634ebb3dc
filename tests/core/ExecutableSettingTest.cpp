#include "core/ExecutableSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(HasValidPathCharacters, RefusesWildcardsQuotesPipesAndControlsOutsideThePrefix) {
    struct Case {
        std::wstring path;
        bool valid;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\TeraCopy\\TeraCopy.exe", true},
        {L"", true},  // emptiness is the caller's question
        {L"\\\\?\\C:\\Tools\\t.exe", true},
        {L"\\\\?\\UNC\\server\\share\\t.exe", true},
        {L"\\\\server\\share\\t.exe", true},
        {L"C:\\Tools\\t\u00E9.exe", true},
        {L"C:\\Tools\\*.exe", false},
        {L"C:\\Tools\\t?.exe", false},
        {L"\\\\?\\C:\\Tools\\t?.exe", false},  // only the prefix's own "?" is allowed
        {L"\\\\.\\?\\t.exe", false},           // not the prefix
        {L"\\?\\C:\\t.exe", false},
        {L"C:\\Tools\\\"t\".exe", false},
        {L"C:\\Tools\\<t>.exe", false},
        {L"C:\\Tools\\a|b.exe", false},
        {L"C:\\Tools\\tab\t.exe", false},
        {std::wstring(L"C:\\a\0b.exe", 10), false},
        {L"C:\\Tools\\\x1F.exe", false},
        {L"C:\\Tools\\\x20.exe", true},
    };
    for (const Case& c : cases) EXPECT_EQ(HasValidPathCharacters(c.path), c.valid) << ::testing::PrintToString(c.path);
}

TEST(NamesExistingFile, JudgesLinksByTheRule) {
    struct Case {
        const char* what;
        DirectoryEntry entry;
        bool targetMustExist;
        bool linkItselfSuffices;
    };
    const Case cases[] = {
        {"missing", {}, false, false},
        {"plain file", {true, false, false, false, false}, true, true},
        {"directory", {true, true, false, false, false}, false, false},
        {"link to a file", {true, false, true, true, false}, true, true},
        {"link whose target is gone", {true, false, true, false, false}, false, true},
        {"file link to a directory", {true, false, true, true, true}, false, true},
        {"directory link", {true, true, true, true, true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NamesExistingFile(c.entry, LinkRule::TargetMustExist), c.targetMustExist);
        EXPECT_EQ(NamesExistingFile(c.entry, LinkRule::LinkItselfSuffices), c.linkItselfSuffices);
    }
}

}  // namespace
}  // namespace core
