/*
 * Pins down how a document parsed from INI text reads, changes and serializes, comparing whole
 * output strings so that line order, spelling and blank lines all count. Each test parses a
 * literal or starts empty, acts through the string, section and writer calls, then checks the text
 * or the revision. Serialized text is normalized: CR LF ends, no blanks around the first equals
 * sign and an empty line after each section. A section writer has to be gone before the finished
 * text and its revision can be read, so the table tests rewrite through one helper that ends it.
 */
#include "core/IniDocument.h"

#include <gtest/gtest.h>

#include <utility>

namespace core {
namespace {

using Lines = std::vector<std::wstring>;
using KeyValues = std::vector<std::pair<std::wstring, std::wstring>>;

// The Source section rewritten with these lines, the writer gone.
void RewriteSource(IniDocument& doc, const KeyValues& lines) {
    // The writer lives until the helper returns, so a caller's next read, serialize or revision
    // call meets the finished section. With no lines the loop adds nothing and only the header
    // remains.
    IniDocument::SectionWriter writer = doc.rewriteSection(L"Source");
    for (const auto& [key, value] : lines) writer.add(key, value);
}

TEST(IniDocument, ReadsFirstOccurrenceAndSkipsBareNamesForKeys) {
    const IniDocument doc = IniDocument::Parse(
        L"[S]\r\n"
        L"flag\r\n"
        L"key=first\r\n"
        L"KEY=second\r\n"
        L"empty=\r\n"
        L"flag=later\r\n");
    // Section and key match in any letter case, and the earlier of key=first and KEY=second wins.
    EXPECT_EQ(doc.readString(L"s", L"Key"), L"first");
    // A bare name is not a key, so the later "flag=" line is the match.
    EXPECT_EQ(doc.readString(L"S", L"flag"), L"later");
    // An empty value, a missing key and a missing section all read as the empty string, so
    // readString alone cannot tell them apart.
    EXPECT_EQ(doc.readString(L"S", L"empty"), L"");
    EXPECT_EQ(doc.readString(L"S", L"missing"), L"");
    EXPECT_EQ(doc.readString(L"Missing", L"key"), L"");
    // readSection hides nothing: bare names and repeated keys come back in file order, even those
    // readString passes over.
    EXPECT_EQ(doc.readSection(L"S"), (Lines{L"flag", L"key=first", L"KEY=second", L"empty=", L"flag=later"}));
    EXPECT_EQ(doc.readSection(L"Missing"), Lines{});
}

TEST(IniDocument, SplitsAtFirstEqualsAndTrimsOnlyAroundIt) {
    const IniDocument doc = IniDocument::Parse(L"[S]\n  a b \t=  x = y  \n=v\n");
    // Blanks at both ends of the line and around the first equals sign go, those around the second
    // stay. A line starting with the equals sign has the empty string as its key and is found by
    // it.
    EXPECT_EQ(doc.readSection(L"S"), (Lines{L"a b=x = y", L"=v"}));
    EXPECT_EQ(doc.readString(L"S", L"a b"), L"x = y");
    EXPECT_EQ(doc.readString(L"S", L""), L"v");
}

TEST(IniDocument, WriteKeepsKeySpellingAndPlaceOrAppends) {
    IniDocument doc = IniDocument::Parse(L"[root]\nrootdirectory = old\nOther=1\n[Tail]\nt=1\n");
    // The line found keeps its own key spelling and its place, so "rootdirectory = old" becomes
    // "rootdirectory=C:\New".
    doc.writeString(L"Root", L"RootDirectory", L"C:\\New");
    // A new key goes after the last line of its section, not of the document, so it lands before
    // [Tail].
    doc.writeString(L"ROOT", L"Added", L"2");
    // A missing section is made at the end of the document, spelled as the caller gave it.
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
    // Erasing a section that is not there changes nothing and is no error.
    doc.eraseSection(L"Missing");
    EXPECT_EQ(doc.serialize(), L"[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n");
    EXPECT_EQ(doc.readSection(L"Source"), Lines{});
}

TEST(IniDocument, RewritingASectionWritesTheLinesAsGivenWhereReplacingWouldPutThem) {
    struct Case {
        const char* name;
        const wchar_t* text;
        KeyValues lines;
        const wchar_t* result;
    };
    // Each result equals erasing Source and appending it anew. In the first case [source] stood
    // between A and B, so the output runs A, B, Source, and the header takes the spelling passed
    // to rewriteSection.
    const Case cases[] = {
        {"section in the middle moves to the end, spelled as given",
         L"[A]\na=1\n[source]\nold=1\nbare\nlonger old line=with its value\n[B]\nb=2\n",
         {{L"source0", L"x"}, {L"source1", L"y"}},
         L"[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n[Source]\r\nsource0=x\r\nsource1=y\r\n\r\n"},
        {"missing section is appended", L"[A]\na=1\n", {{L"k", L"v"}}, L"[A]\r\na=1\r\n\r\n[Source]\r\nk=v\r\n\r\n"},
        {"no lines leave the section empty", L"[Source]\nold=1\n[A]\na=1\n", {}, L"[A]\r\na=1\r\n\r\n[Source]\r\n\r\n"},
        // Keys are not looked up: a key given twice stays twice, as a file
        // may hold it, and the first one is what a read finds.
        {"a repeated key stays repeated", L"", {{L"Key", L"1"}, {L"KEY", L"2"}}, L"[Source]\r\nKey=1\r\nKEY=2\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument doc = IniDocument::Parse(c.text);
        RewriteSource(doc, c.lines);
        EXPECT_EQ(doc.serialize(), c.result);
        // front() on an empty vector is undefined, so the case without lines skips this check.
        if (!c.lines.empty()) {
            EXPECT_EQ(doc.readString(L"SOURCE", c.lines.front().first), c.lines.front().second);
        }
        // The rewritten section reads, changes and rewrites like a parsed one.
        EXPECT_EQ(doc.readSection(L"source"), IniDocument::Parse(c.result).readSection(L"Source"));
        doc.writeString(L"Source", L"added", L"z");
        EXPECT_EQ(doc.readString(L"Source", L"added"), L"z");
        // The temporary writer is destroyed at the end of this statement, so the section is
        // complete when the next line reads it. The line added just before is dropped with the
        // others.
        doc.rewriteSection(L"Source").add(L"only", L"one");
        EXPECT_EQ(doc.readSection(L"Source"), Lines{L"only=one"});
    }
}

// Rewriting walks the old lines while they are given again: the result is
// always that of a section written afresh, and the revision moves exactly
// when the text does.
TEST(IniDocument, RewritingWithTheOldLinesChangesOnlyWhatDiffers) {
    struct Case {
        const char* name;
        const wchar_t* text;
        KeyValues lines;
    };
    // Source stands last here, so giving the same lines again can leave the text as it was. Where
    // another section follows, the move to the end is a change by itself.
    const wchar_t* last = L"[A]\na=1\n[Source]\ns0=x\ns1=y\ns2=z\n";
    const Case cases[] = {
        {"the same lines", last, {{L"s0", L"x"}, {L"s1", L"y"}, {L"s2", L"z"}}},
        {"one value in the middle", last, {{L"s0", L"x"}, {L"s1", L"Y"}, {L"s2", L"z"}}},
        {"a key in other letter case", last, {{L"s0", L"x"}, {L"S1", L"y"}, {L"s2", L"z"}}},
        {"fewer lines", last, {{L"s0", L"x"}, {L"s1", L"y"}}},
        {"more lines", last, {{L"s0", L"x"}, {L"s1", L"y"}, {L"s2", L"z"}, {L"s3", L"w"}}},
        {"a line moved up", last, {{L"s0", L"x"}, {L"s2", L"z"}}},
        {"no lines", last, {}},
        {"a value that is the old one's start", last, {{L"s0", L"x"}, {L"s1", L""}, {L"s2", L"z"}}},
        {"an old bare name", L"[Source]\ns0\ns1=y\n", {{L"s0", L""}, {L"s1", L"y"}}},
        {"the section spelled otherwise", L"[A]\na=1\n[SOURCE]\ns0=x\n", {{L"s0", L"x"}}},
        {"the section not last", L"[Source]\ns0=x\n[A]\na=1\n", {{L"s0", L"x"}}},
        {"the section missing", L"[A]\na=1\n", {{L"s0", L"x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference: once the section is erased there are no old lines to compare with, so
        // each given line is written new.
        IniDocument afresh = IniDocument::Parse(c.text);
        afresh.eraseSection(L"Source");
        RewriteSource(afresh, c.lines);

        IniDocument doc = IniDocument::Parse(c.text);
        const std::wstring before = doc.serialize();
        const std::uint64_t revision = doc.revision();
        RewriteSource(doc, c.lines);
        EXPECT_EQ(doc.serialize(), afresh.serialize());
        // Compares two yes-or-no answers, so it fails both when the revision misses a change and
        // when it moves without one. "the same lines" has to give false on both sides, "no lines"
        // true on both.
        EXPECT_EQ(doc.revision() != revision, doc.serialize() != before);
        EXPECT_EQ(doc.readSection(L"Source"), afresh.readSection(L"Source"));
    }
}

TEST(IniDocument, TheRevisionMovesWithTheTextOnly) {
    IniDocument doc = IniDocument::Parse(L"[S]\na=1\nbare\n");
    std::uint64_t revision = doc.revision();
    // Each call takes the current revision as its new starting point, so it reports only what
    // happened since the call before.
    const auto changed = [&] {
        const bool moved = doc.revision() != revision;
        revision = doc.revision();
        return moved;
    };
    doc.writeString(L"s", L"A", L"1");
    EXPECT_FALSE(changed()) << "the same value again";
    doc.eraseSection(L"Missing");
    EXPECT_FALSE(changed());
    doc.writeString(L"S", L"a", L"2");
    EXPECT_TRUE(changed());
    doc.writeString(L"S", L"bare", L"");
    EXPECT_TRUE(changed()) << "a bare name is no key: the line is added";
    // An empty value still creates the missing section and its line, so the text changes.
    doc.writeString(L"T", L"t", L"");
    EXPECT_TRUE(changed());
    doc.eraseSection(L"t");
    EXPECT_TRUE(changed());

    // A revision read while a writer is still adding lines is not the finished text's.
    {
        IniDocument::SectionWriter writer = doc.rewriteSection(L"S");
        writer.add(L"a", L"2");
        writer.add(L"x", L"1");
        EXPECT_TRUE(changed());
        writer.add(L"y", L"1");
    }
    // The check inside the block took its starting point before y was added, so the revision has
    // to move once more by the time the writer is gone.
    EXPECT_TRUE(changed());
    EXPECT_EQ(doc.serialize(), L"[S]\r\na=2\r\nx=1\r\ny=1\r\n\r\n");
}

TEST(IniDocument, ChangingAValueInTheMiddleKeepsTheLinesAfterItWhole) {
    IniDocument doc = IniDocument::Parse(L"[S]\na=one\nbare\nb=two\nc=three\n[T]\nt=1\n");
    // The value of a grows from 3 to 19 characters and later shrinks to 1, while b becomes empty,
    // so the lines behind them have to shift both ways without damage.
    doc.writeString(L"S", L"a", L"a much longer value");
    doc.writeString(L"S", L"b", L"");
    doc.writeString(L"S", L"c", L"3");
    doc.writeString(L"S", L"a", L"1");
    EXPECT_EQ(doc.readSection(L"S"), (Lines{L"a=1", L"bare", L"b=", L"c=3"}));
    EXPECT_EQ(doc.readString(L"S", L"c"), L"3");
    EXPECT_EQ(doc.readString(L"S", L"b"), L"");
    EXPECT_EQ(doc.serialize(), L"[S]\r\na=1\r\nbare\r\nb=\r\nc=3\r\n\r\n[T]\r\nt=1\r\n\r\n");
}

TEST(IniDocument, TheTextInPiecesIsTheSerializedTextSplitOnlyNextToAsciiMarks) {
    // Header, key, value and bare name each hold a non-ASCII letter, so a split between two such
    // letters would show wherever it fell.
    IniDocument doc = IniDocument::Parse(L"[\u00C4]\n\u00E9=\u00FC\n\u00F6\n[Empty]\n[B]\nb=2\n");
    std::wstring joined;
    std::vector<std::wstring> pieces;
    doc.serialize([&](std::wstring_view piece) {
        joined += piece;
        pieces.emplace_back(piece);
    });
    EXPECT_EQ(joined, doc.serialize());
    // The cast keeps the comparison right where wchar_t is signed: a negative value becomes a
    // large one instead of passing as ASCII.
    auto isAscii = [](wchar_t c) { return static_cast<unsigned long>(c) < 0x80; };
    // Writing i + 1 < size() instead of i < size() - 1 avoids the unsigned wrap when there are no
    // pieces.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // back() and front() are undefined on an empty piece.
        if (pieces[i].empty() || pieces[i + 1].empty()) continue;
        EXPECT_TRUE(isAscii(pieces[i].back()) || isAscii(pieces[i + 1].front())) << i;
    }
}

TEST(IniDocument, SerializeKeepsEmptySectionsAndEmptyDocumentIsEmpty) {
    EXPECT_EQ(IniDocument().serialize(), L"");
    EXPECT_EQ(IniDocument::Parse(L"; only a comment\n").serialize(), L"");
    // Blanks between the brackets are trimmed to an empty name, which still makes a section that
    // owns the line x.
    EXPECT_EQ(IniDocument::Parse(L"[Empty]\n[  ]\nx\n").serialize(), L"[Empty]\r\n\r\n[]\r\nx\r\n\r\n");
}

}  // namespace
}  // namespace core
