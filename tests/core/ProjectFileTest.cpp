// Reading a project from its file into one value, and writing it back.
#include "core/ProjectFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ProjectStoreFixture.h"

namespace core {
namespace {

class ProjectFileTest : public IniProjectStoreTest {};

// Each line of the Source section is an entry (the text after its first
// "=", whatever the key) or an invalid line, both in the file's order.
TEST_F(ProjectFileTest, ReadingGivesTheRootTheEntriesAndTheInvalidLinesInOrder) {
    struct Case {
        const char* name;
        std::string bytes;
        Project project;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"root only", "[ROOT]\r\nrootdirectory = C:\\x\r\n", {L"C:\\x", {}, {}}},
        {"any key, file order, duplicates kept",
         "[Root]\r\nRootDirectory=C:\\y\r\n[Source]\r\nb=Zeta\r\na=Alpha\r\nc=Zeta\r\n",
         {L"C:\\y", {L"Zeta", L"Alpha", L"Zeta"}, {}}},
        {"the value keeps a further =", "[Source]\r\nsource0=a=b\r\n=\r\n", {L"", {L"a=b", L""}, {}}},
        {"bare lines between entries",
         "[Source]\r\nbare line\r\nsource1=Kept\r\nanother\r\n[Source]\r\nsource2=Ignored\r\n",
         {L"", {L"Kept"}, {L"bare line", L"another"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = L"C:\\P\\" + std::wstring(c.name, c.name + std::strlen(c.name)) + L".vlpj";
        files.files[path] = c.bytes;
        store.setPath(path);
        EXPECT_EQ(ReadProject(store), c.project);
    }
}

// What a save writes, an open reads back as it was written.
TEST_F(ProjectFileTest, AProjectWrittenReadsBackTheSame) {
    const Project project{L"C:\\Data", {L"Beta", L"Alpha", L"x=y"}, {}};
    store.setPath(L"C:\\P\\a.vlpj");
    WriteProject(store, project.root, project.sources);
    store.setPath(L"elsewhere");
    store.open(L"C:\\P\\a.vlpj");
    EXPECT_EQ(ReadProject(store), project);
}

TEST_F(ProjectFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    store.setPath(L"C:\\P\\new.vlpj");
    EXPECT_EQ(root(), L"");
    EXPECT_EQ(sources(), Lines{});
    EXPECT_TRUE(files.files.empty());

    WriteProject(store, L"C:\\Data", {L"Alpha", L"Beta"});
    EXPECT_EQ(files.files.at(L"C:\\P\\new.vlpj"),
              "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\nsource0=Alpha\r\nsource1=Beta\r\n\r\n");
}

TEST_F(ProjectFileTest, SaveKeepsOtherSectionsAndKeysAndReplacesSource) {
    files.files[L"C:\\P\\a.vlpj"] =
        "; made by hand\r\n"
        "[Extra]\r\nk = v\r\n"
        "[ROOT]\r\nBefore=1\r\nrootdirectory = C:\\old\r\nAfter=2\r\n"
        "[Source]\r\nsource0=A\r\nsource1=B\r\nsource2=C\r\nsource3=D\r\nsource4=E\r\n"
        "[Later]\r\nbare\r\n";
    store.setPath(L"C:\\P\\a.vlpj");
    WriteProject(store, L"C:\\new", {L"A", L"C", L"E"});
    EXPECT_EQ(files.files.at(L"C:\\P\\a.vlpj"),
              "[Extra]\r\nk=v\r\n\r\n"
              "[ROOT]\r\nBefore=1\r\nrootdirectory=C:\\new\r\nAfter=2\r\n\r\n"
              "[Later]\r\nbare\r\n\r\n"
              "[Source]\r\nsource0=A\r\nsource1=C\r\nsource2=E\r\n\r\n");

    WriteProject(store, L"C:\\new", {});
    EXPECT_EQ(store.readSection(SourceSection), Lines{});
    EXPECT_EQ(files.files.at(L"C:\\P\\a.vlpj").find("[Source]"), std::string::npos);
}

TEST_F(ProjectFileTest, EachSaveWritesExactlyItsOwnContentWhateverCameBefore) {
    const std::wstring path = L"C:\\P\\a.vlpj";
    store.setPath(path);
    // Counted across the places where the key gains a digit.
    std::vector<std::wstring> many;
    std::string expected = "[Root]\r\nRootDirectory=C:\\Long\r\n\r\n[Source]\r\n";
    for (std::size_t i = 0; i < 1001; ++i) {
        many.push_back(L"Folder " + std::to_wstring(i));
        expected += "source" + std::to_string(i) + "=Folder " + std::to_string(i) + "\r\n";
    }
    expected += "\r\n";
    WriteProject(store, L"C:\\Long", many);
    EXPECT_EQ(files.files.at(path), expected);
    const Lines lines = sources();
    ASSERT_EQ(lines.size(), many.size());
    for (std::size_t i : {0u, 9u, 10u, 99u, 100u, 999u, 1000u}) EXPECT_EQ(lines[i], SourceKey(i) + L"=" + many[i]);

    // A shorter save after a longer one, and a longer one after a shorter one.
    WriteProject(store, L"R", {L"\u00C4"});
    EXPECT_EQ(files.files.at(path), "[Root]\r\nRootDirectory=R\r\n\r\n[Source]\r\nsource0=\xC4\r\n\r\n");
    WriteProject(store, L"R2", {L"x", L"y"});
    EXPECT_EQ(files.files.at(path),
              "[Root]\r\nRootDirectory=R2\r\n\r\n[Source]\r\nsource0=x\r\nsource1=y\r\n\r\n");
    EXPECT_EQ(sources(), (Lines{L"source0=x", L"source1=y"}));
}

TEST_F(ProjectFileTest, WritesAnsiWithoutBomAndKeepsLongNamesWhole) {
    files.files[L"C:\\P\\u.vlpj"] = "\xEF\xBB\xBF[Root]\r\nRootDirectory=C:\\\xC3\x84\r\n";
    store.setPath(L"C:\\P\\u.vlpj");
    const std::wstring longName(150, L'n');
    WriteProject(store, L"C:\\\u00C4\u20AC", {longName});
    // The euro sign is not in the test code page and becomes its "?".
    EXPECT_EQ(files.files.at(L"C:\\P\\u.vlpj"),
              "[Root]\r\nRootDirectory=C:\\\xC4?\r\n\r\n[Source]\r\nsource0=" + std::string(150, 'n') + "\r\n\r\n");

    store.setPath(L"elsewhere");
    store.setPath(L"C:\\P\\u.vlpj");
    EXPECT_EQ(sources(), Lines{L"source0=" + longName});
}

// A save of what the file already holds writes it again without making its
// bytes again; any change, and any other file, makes them afresh.
TEST_F(ProjectFileTest, ASaveOfTheSameProjectWritesTheBytesAlreadyMade) {
    const std::wstring path = L"C:\\P\\a.vlpj";
    store.setPath(path);
    WriteProject(store, L"R", {L"a", L"b", L"c"});
    const std::string first = files.files.at(path);
    const std::size_t converted = ansi.converted;
    WriteProject(store, L"R", {L"a", L"b", L"c"});
    EXPECT_EQ(files.writes.size(), 2u);
    EXPECT_EQ(files.files.at(path), first);
    EXPECT_EQ(ansi.converted, converted);

    WriteProject(store, L"R", {L"a", L"B", L"c"});
    EXPECT_EQ(files.files.at(path), "[Root]\r\nRootDirectory=R\r\n\r\n[Source]\r\nsource0=a\r\nsource1=B\r\nsource2=c\r\n\r\n");
    WriteProject(store, L"R", {L"a", L"B"});
    EXPECT_EQ(files.files.at(path), "[Root]\r\nRootDirectory=R\r\n\r\n[Source]\r\nsource0=a\r\nsource1=B\r\n\r\n");

    // Other files, each opened and saved as it stands, get their own bytes,
    // also the first file opened again from disk; bytes read in another form
    // are written in the program's own.
    const std::wstring other = L"C:\\P\\b.vlpj";
    files.files[other] = "\xEF\xBB\xBF; by hand\n[Root]\nRootDirectory = S\n[Source]\nsource0=x\nsource1=y";
    store.setPath(other);
    WriteProject(store, L"S", {L"x", L"y"});
    EXPECT_EQ(files.files.at(other), "[Root]\r\nRootDirectory=S\r\n\r\n[Source]\r\nsource0=x\r\nsource1=y\r\n\r\n");
    store.setPath(path);
    WriteProject(store, L"R", {L"a", L"B"});
    EXPECT_EQ(files.files.at(path), "[Root]\r\nRootDirectory=R\r\n\r\n[Source]\r\nsource0=a\r\nsource1=B\r\n\r\n");
}

}  // namespace
}  // namespace core
