// The stand-in copy tool reads exactly the command line Kestomar writes.
#include "Arguments.h"

#include <gtest/gtest.h>

#include "core/CopyRun.h"

namespace copytool {
namespace {

// Round trip: what core::BuildCopyToolParameters writes must come back unchanged from
// ParametersOf, SplitParameters and ReadCommand, so a change to the quoting on one side alone
// fails here.
TEST(CopyToolArguments, ReadsTheCommandLineKestomarBuilds) {
    struct Case {
        const wchar_t* operation;
        const wchar_t* listFile;
        const wchar_t* processing;
        bool close;
    };
    // The second list path has spaces, so it stays one item only if its quotes are honoured.
    const Case cases[] = {
        {L"Copy", L"C:\\users\\me\\Temp\\knt1a.tmp", L"/OverwriteOlder", false},
        {L"Move", L"C:\\My Temp\\k n t.tmp", L"/SkipAll", true},
        {L"Test", L"C:\\T\\x.tmp", L"/RenameDestination", false},
    };
    for (const Case& c : cases) {
        const std::wstring parameters =
            core::BuildCopyToolParameters(c.operation, c.listFile, L"E:\\", c.processing, c.close);
        const std::wstring commandLine = L"\"C:\\Program Files\\TeraCopy\\TeraCopy.exe\" " + parameters;
        EXPECT_EQ(ParametersOf(commandLine), parameters);
        const Command command = ReadCommand(SplitParameters(ParametersOf(commandLine)));
        EXPECT_EQ(command.operation, c.operation);
        // The item still carries its leading * after the split; ReadCommand takes it off.
        EXPECT_EQ(command.listFile, c.listFile);
        EXPECT_EQ(command.target, L"E:\\");
        EXPECT_EQ(command.existing, c.processing);
        EXPECT_EQ(command.close, c.close);
        EXPECT_TRUE(command.problems.empty()) << ::testing::PrintToString(command.problems);
    }
}

// Whatever operation and switch text is stored reaches the tool as exactly
// the five items Kestomar meant, never as none or several.
TEST(CopyToolArguments, OddStoredTextsArriveAsTheFiveItemsMeant) {
    // Each text would break a plain join with spaces: an empty one would vanish, "copy all" would
    // become two items, and outer blanks would be trimmed.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", L""},
        {L"copy all", L"whatever typed"},
        {L" Copy", L"/SkipAll\t"},
        {L"Copy\\", L"/Odd\\"},
        {L"Copy *\"", L"/SkipAll"},  // refused below: no spelling carries a quote
    };
    for (const auto& [operation, processing] : cases) {
        SCOPED_TRACE(::testing::PrintToString(operation + L"|" + processing));
        std::wstring parameters;
        try {
            parameters = core::BuildCopyToolParameters(operation, L"C:\\My Temp\\k.tmp", L"E:\\", processing, true);
        } catch (const core::InvalidCopyOptionError&) {
            // A refusal is accepted only for a text with a quote in it; for any other pair the
            // exception fails the test.
            EXPECT_NE(operation.find(L'"'), std::wstring::npos);
            continue;
        }
        const std::wstring commandLine = L"\"C:\\Program Files\\TeraCopy\\TeraCopy.exe\" " + parameters;
        EXPECT_EQ(SplitParameters(ParametersOf(commandLine)),
                  (std::vector<std::wstring>{operation, L"*C:\\My Temp\\k.tmp", L"E:\\", processing, L"/Close"}));
    }
}

TEST(CopyToolArguments, ProgramNameAndQuotesGroupWithLiteralBackslashes) {
    EXPECT_EQ(ParametersOf(L"TeraCopy.exe Copy x"), L"Copy x");
    EXPECT_EQ(ParametersOf(L"\"C:\\a b\\T.exe\""), L"");
    // A backslash never escapes a quote here, unlike in the usual Windows argument rules: "b c\"
    // ends at its second quote and keeps the backslash, as a target such as "E:\" needs. Quotes
    // inside a word only group, so e"f"g gives efg, and "" is the one way to an empty item.
    EXPECT_EQ(SplitParameters(L"a  \"b c\\\" d\\\\ \"\"  e\"f\"g"),
              (std::vector<std::wstring>{L"a", L"b c\\", L"d\\\\", L"", L"efg"}));
    EXPECT_TRUE(SplitParameters(L"   ").empty());
}

TEST(CopyToolArguments, ReportsWhatItCannotUnderstand) {
    // Reading goes on past a bad item, so the target is still filled in and each stray word is
    // reported by itself.
    const Command typed = ReadCommand(SplitParameters(L"Copy *\"C:\\l.tmp\" \"E:\\\" whatever typed /NoClose"));
    EXPECT_EQ(typed.target, L"E:\\");
    EXPECT_EQ(typed.problems, (std::vector<std::wstring>{L"Unexpected argument whatever",
                                                         L"Unexpected argument typed"}));
    const Command unknown = ReadCommand(SplitParameters(L"Zap *\"l\" \"E:\\\" /Faster"));
    EXPECT_EQ(unknown.problems, (std::vector<std::wstring>{L"Unknown operation Zap", L"Unknown switch /Faster",
                                                           L"No /Close or /NoClose"}));
}

TEST(CopyToolListFile, ReadsUtf16AfterItsByteOrderMarkAndEveryLineEnd) {
    // The length 26 is passed because the text is full of zero bytes, at the first of which a
    // plain C string would end. The mark is a literal of its own, since \xFE followed by C would
    // be read as one longer hex escape.
    const std::string unicode(
        "\xFF\xFE"
        "C\0:\0\\\0\x95\x03\r\0\n\0"
        "=\xD8\0\xDE\r\0\n\0\n\0"
        "x\0",
        26);
    ASSERT_TRUE(IsUtf16LeList(unicode));
    // The lone line feed after the second line makes an empty line, which is dropped, and x counts
    // without a line end. The bytes 3D D8 00 DE are the surrogate pair D83D DE00, low byte first.
    EXPECT_EQ(ListLines(Utf16LeText(unicode)), (std::vector<std::wstring>{L"C:\\\x0395", L"\xD83D\xDE00", L"x"}));
    EXPECT_FALSE(IsUtf16LeList("C:\\a\r\n"));
    // One byte is too short to hold the mark.
    EXPECT_FALSE(IsUtf16LeList("\xFF"));
    EXPECT_EQ(ListLines(L"C:\\a\r\n\r\nC:\\b\nC:\\c"), (std::vector<std::wstring>{L"C:\\a", L"C:\\b", L"C:\\c"}));
}

// The number goes before the last dot only; a name without a dot, or with just a leading one, gets
// it at the end.
TEST(CopyToolArguments, NumberedNamesKeepTheExtension) {
    EXPECT_EQ(NumberedName(L"photo.jpg", 1), L"photo (1).jpg");
    EXPECT_EQ(NumberedName(L"archive.tar.gz", 2), L"archive.tar (2).gz");
    EXPECT_EQ(NumberedName(L"README", 3), L"README (3)");
    EXPECT_EQ(NumberedName(L".profile", 1), L".profile (1)");
}

}  // namespace
}  // namespace copytool
