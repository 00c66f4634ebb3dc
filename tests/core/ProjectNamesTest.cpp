/*
 * Pins the text rules that turn a project path or a line of the Source section into what the user
 * reads or the store keeps. Each call gets its input as a literal, so no file or fixture is
 * involved. Captions, questions and messages are compared whole, and a change of one space or
 * quote in them fails here.
 */
#include "core/ProjectNames.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// The extension runs from the last dot after the last separator, dot included. So "my.photos.vlpj"
// gives ".vlpj", while the dot in "dotted.dir" lies before the separator and leaves an empty
// result. A trailing dot gives ".", which stays distinct from having no extension.
TEST(ProjectFileExtension, TakesLastDotOfLastComponentOnly) {
    struct Case {
        const wchar_t* path;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"C:\\Projects\\my.photos.vlpj", L".vlpj"},
        {L"C:\\Projects\\x.VLPJ", L".VLPJ"},
        {L"C:\\Projects\\noext", L""},
        {L"C:\\dotted.dir\\noext", L""},  // a dot in a folder does not count
        {L"C:/dotted.dir/noext", L""},
        {L"C:\\Projects\\trailing.", L"."},
        {L"C:\\Projects\\.vlpj", L".vlpj"},
        {L"C:x.vlpj", L".vlpj"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        // The path goes into the failure message because these rows carry no name.
        EXPECT_EQ(ProjectFileExtension(c.path), c.extension) << ::testing::PrintToString(std::wstring(c.path));
    }
}

// ProjectFileExtension keeps the letters as typed, so "x.VLPJ" yields ".VLPJ" and is refused here.
// The dot is part of the match too.
TEST(IsProjectExtension, IsExactIncludingLetterCase) {
    EXPECT_TRUE(IsProjectExtension(L".vlpj"));
    EXPECT_FALSE(IsProjectExtension(L".VLPJ"));
    EXPECT_FALSE(IsProjectExtension(L".Vlpj"));
    EXPECT_FALSE(IsProjectExtension(L"vlpj"));
    EXPECT_FALSE(IsProjectExtension(L""));
}

// Just the last extension is dropped, so "my.photos.vlpj" shows as "my.photos". An empty path
// means there is no name to show, and the texts then do without one.
TEST(ProjectCaptions, NameTheProjectByFileNameWithoutExtension) {
    EXPECT_EQ(FormCaption(L""), L"Kestomar");
    EXPECT_EQ(FormCaption(L"C:\\Projects\\my.photos.vlpj"), L"Kestomar: my.photos");
    EXPECT_EQ(FormCaption(L"\\\\server\\share\\Backup.vlpj"), L"Kestomar: Backup");
    EXPECT_EQ(FormCaption(L"C:/Projects/noext"), L"Kestomar: noext");
    EXPECT_EQ(FormCaption(L"C:x.vlpj"), L"Kestomar: x");  // ":" ends the folder part here

    EXPECT_EQ(SaveQuestion(L""), L"Save changes to the project?");
    EXPECT_EQ(SaveQuestion(L"C:\\Projects\\my.photos.vlpj"), L"Save changes to project \"my.photos\"?");
    EXPECT_EQ(ChangedOnDiskQuestion(L"C:\\Projects\\my.photos.vlpj"),
              L"Project \"my.photos\" was changed on disk by another program since it was opened or last saved "
              L"here.\n\nSave over those changes?");

    EXPECT_EQ(SourceFolderCaption(0), L"Source Folders (0)");
    EXPECT_EQ(SourceFolderCaption(12), L"Source Folders (12)");
}

// An empty entry and no entry are different results: "x=" holds an empty text, while a line
// without "=" gives nullopt.
TEST(SourceEntryFromLine, TakesEverythingAfterTheFirstEquals) {
    EXPECT_EQ(SourceEntryFromLine(L"source0=Alpha"), L"Alpha");
    EXPECT_EQ(SourceEntryFromLine(L"b=a=b"), L"a=b");
    EXPECT_EQ(SourceEntryFromLine(L"x="), L"");
    EXPECT_EQ(SourceEntryFromLine(L"=Alpha"), L"Alpha");
    EXPECT_EQ(SourceEntryFromLine(L"Alpha"), std::nullopt);
}

TEST(ProjectMessages, QuoteTheOffendingText) {
    EXPECT_EQ(FormatInvalidExtension(L".VLPJ"), L"Invalid project file extension: \".VLPJ\"");
    EXPECT_EQ(FormatInvalidExtension(L""), L"Invalid project file extension: \"\"");
    EXPECT_EQ(FormatInvalidSourceLine(L"Alpha"), L"Invalid Source Directory: \"Alpha\"");
    // A count of 1 takes "line was", a larger one "lines were".
    EXPECT_EQ(FormatMoreInvalidSourceLines(1), L"1 more invalid Source Directory line was skipped");
    EXPECT_EQ(FormatMoreInvalidSourceLines(49995), L"49995 more invalid Source Directory lines were skipped");
}

TEST(SourceKey, CountsFromZeroWithoutLeadingZeros) {
    EXPECT_EQ(SourceKey(0), L"source0");
    EXPECT_EQ(SourceKey(10), L"source10");
}

}  // namespace
}  // namespace core
