#include "core/IniDocument.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using Lines = std::vector<std::wstring>;

TEST(IniDocument, ReadsFirstOccurrenceAndSkipsBareNamesForKeys) {
    const IniDocument doc = IniDocument::Parse(
        L"[S]\r\n"
        L"flag\r\n"
        L"key=first\r\n"
        L"KEY=second\r\n"
        L"empty=\r\n"
        L"flag=later\r\n");
    EXPECT_EQ(doc.readString(L"s", L"Key"), L"first");
    // A bare name is not a key, so the later "flag=" line is the match.
    EXPECT_EQ(doc.readString(L"S", L"flag"), L"later");
    EXPECT_EQ(doc.readString(L"S", L"empty"), L"");
    EXPECT_EQ(doc.readString(L"S", L"missing"), L"");
    EXPECT_EQ(doc.readString(L"Missing", L"key"), L"");
    EXPECT_EQ(doc.readSection(L"S"), (Lines{L"flag", L"key=first", L"KEY=second", L"empty=", L"flag=later"}));
    EXPECT_EQ(doc.readSection(L"Missing"), Lines{});
}

TEST(IniDocument, SplitsAtFirstEqualsAndTrimsOnlyAroundIt) {
    const IniDocument doc = IniDocument::Parse(L"[S]\n  a b \t=  x = y  \n=v\n");
    EXPECT_EQ(doc.readSection(L"S"), (Lines{L"a b=x = y", L"=v"}));
    EXPECT_EQ(doc.readString(L"S", L"a b"), L"x = y");
    EXPECT_EQ(doc.readString(L"S", L""), L"v");
}

TEST(IniDocument, WriteKeepsKeySpellingAndPlaceOrAppends) {
    IniDocument doc = IniDocument::Parse(L"[root]\nrootdirectory = old\nOther=1\n[Tail]\nt=1\n");
    doc.writeString(L"Root", L"RootDirectory", L"C:\\New");
    doc.writeString(L"ROOT", L"Added", L"2");
    doc.writeString(L"Source", L"source0", L"Alpha");
    EXPECT_EQ(doc.serialize(),
              L"[root]\r\nrootdirectory=C:\\New\r\nOther=1\r\nAdded=2\r\n\r\n"
              L"[Tail]\r\nt=1\r\n\r\n"
              L"[Source]\r\nsource0=Alpha\r\n\r\n");
}

TEST(IniDocument, WriteDoesNotTurnABareNameIntoAKey) {
    IniDocument doc = IniDocument::Parse(L"[S]\nname\n");
    doc.writeString(L"S", L"name", L"v");
    EXPECT_EQ(doc.serialize(), L"[S]\r\nname\r\nname=v\r\n\r\n");
}

TEST(IniDocument, EraseRemovesHeaderAndLinesIgnoringCase) {
    IniDocument doc = IniDocument::Parse(L"[A]\na=1\n[Source]\nsource0=x\nbare\n[B]\nb=2\n");
    doc.eraseSection(L"SOURCE");
    doc.eraseSection(L"Missing");
    EXPECT_EQ(doc.serialize(), L"[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n");
    EXPECT_EQ(doc.readSection(L"Source"), Lines{});
}

TEST(IniDocument, ReplacingASectionEqualsErasingItAndWritingEachLine) {
    using Entries = std::vector<IniDocument::Entry>;
    struct Case {
        const char* name;
        const wchar_t* text;
        Entries lines;
    };
    const Case cases[] = {
        {"section in the middle moves to the end", L"[A]\na=1\n[source]\nold=1\nbare\n[B]\nb=2\n",
         {{L"source0", L"x"}, {L"source1", L"y"}}},
        {"missing section is appended", L"[A]\na=1\n", {{L"k", L"v"}}},
        {"no lines leave no section", L"[Source]\nold=1\n[A]\na=1\n", {}},
        {"a key given twice in other case keeps its first spelling and last value", L"",
         {{L"Key", L"1"}, {L"other", L"2"}, {L"KEY", L"3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument expected = IniDocument::Parse(c.text);
        expected.eraseSection(L"Source");
        for (const auto& [key, value] : c.lines) expected.writeString(L"Source", key, value);

        IniDocument replaced = IniDocument::Parse(c.text);
        replaced.replaceSection(L"Source", c.lines);
        EXPECT_EQ(replaced.serialize(), expected.serialize());
    }
}

TEST(IniDocument, SerializeKeepsEmptySectionsAndEmptyDocumentIsEmpty) {
    EXPECT_EQ(IniDocument().serialize(), L"");
    EXPECT_EQ(IniDocument::Parse(L"; only a comment\n").serialize(), L"");
    EXPECT_EQ(IniDocument::Parse(L"[Empty]\n[  ]\nx\n").serialize(), L"[Empty]\r\n\r\n[]\r\nx\r\n\r\n");
}

}  // namespace
}  // namespace core
