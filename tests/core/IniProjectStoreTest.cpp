#include "core/IniProjectStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/ProjectFile.h"
#include "core/ProjectNames.h"
#include "ProjectStoreFixture.h"

namespace core {
namespace {

TEST_F(IniProjectStoreTest, ReadsWhatTheFileHolds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring root;
        Lines sources;
    };
    const Case cases[] = {
        {"CR LF", "[Root]\r\nRootDirectory=C:\\x\r\n[Source]\r\nsource0=A\r\n", L"C:\\x", {L"source0=A"}},
        {"LF", "[Root]\nRootDirectory=C:\\x\n[Source]\nsource0=A\n", L"C:\\x", {L"source0=A"}},
        {"CR", "[Root]\rRootDirectory=C:\\x\r[Source]\rsource0=A", L"C:\\x", {L"source0=A"}},
        {"mixed ends, empty lines, comments",
         "\r\n[Root]\n\r\n; RootDirectory=no\r\rRootDirectory=C:\\x\n\n",
         L"C:\\x",
         {}},
        {"other letter case, blanks around = and around lines",
         " \t[ ROOT ]\t\r\n  rootdirectory \t= C:\\x \r\n",
         L"C:\\x",
         {}},
        {"value keeps inner blanks and further =", "[Root]\nRootDirectory=  a = b\n", L"a = b", {}},
        {"text before the first header is ignored",
         "RootDirectory=C:\\wrong\nsource0=Z\n[Root]\nRootDirectory=C:\\x\n",
         L"C:\\x",
         {}},
        {"repeated header adds nothing, its lines ignored",
         "[Source]\nb=Zeta\n[Root]\nRootDirectory=C:\\x\n[source]\nc=Ignored\n[Root]\nRootDirectory=C:\\y\n",
         L"C:\\x",
         {L"b=Zeta"}},
        {"first of repeated keys wins", "[Root]\nRootDirectory=1\nROOTDIRECTORY=2\n", L"1", {}},
        {"bare root name reads empty", "[Root]\nRootDirectory\n", L"", {}},
        {"no Root section", "[Source]\nsource0=A\nbare line\nx=A\n", L"", {L"source0=A", L"bare line", L"x=A"}},
        {"header needs both brackets", "[Root\nRootDirectory=C:\\x\n", L"", {}},
        {"UTF-8 BOM", "\xEF\xBB\xBF[Root]\r\nRootDirectory=C:\\\xC3\x84\xE2\x82\xAC\r\n", L"C:\\\u00C4\u20AC", {}},
        {"UTF-16 LE BOM", Bytes("\xFF\xFE[\0R\0o\0o\0t\0]\0\n\0R\0o\0o\0t\0D\0i\0r\0e\0c\0t\0o\0r\0y\0=\0\xAC\x20"), L"\u20AC", {}},
        {"UTF-16 BE BOM", Bytes("\xFE\xFF\0[\0R\0o\0o\0t\0]\0\r\0R\0o\0o\0t\0D\0i\0r\0e\0c\0t\0o\0r\0y\0=\x20\xAC"), L"\u20AC", {}},
        {"ANSI without BOM", "[Root]\nRootDirectory=C:\\\xC4\n", L"C:\\\u00C4", {}},
        {"empty file", "", L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = L"C:\\P\\" + std::wstring(c.name, c.name + std::strlen(c.name)) + L".vlpj";
        files.files[path] = c.bytes;
        store.setPath(path);
        EXPECT_EQ(root(), c.root);
        EXPECT_EQ(sources(), c.sources);
    }
}

TEST_F(IniProjectStoreTest, ASaveReplacesTheFileOnceAndEachSingleWriteRewritesIt) {
    store.setPath(L"C:\\P\\a.vlpj");
    WriteProject(store, L"R", {L"x", L"y"});
    // The root and the rebuilt Source section reach the disk together: nobody
    // ever sees the file without its entries.
    EXPECT_EQ(files.writes, Lines(1, L"C:\\P\\a.vlpj"));
    EXPECT_EQ(files.reads, 1);

    store.eraseSection(SourceSection);
    EXPECT_EQ(files.writes.size(), 2u);
    EXPECT_EQ(files.files.at(L"C:\\P\\a.vlpj"), "[Root]\r\nRootDirectory=R\r\n\r\n");
}

TEST_F(IniProjectStoreTest, ASaveThatDoesNotFitLeavesTheOldFileWhole) {
    const std::string old = "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\nsource0=Only\r\n\r\n";
    files.files[L"C:\\P\\a.vlpj"] = old;
    store.setPath(L"C:\\P\\a.vlpj");
    std::vector<std::wstring> many;
    for (int i = 0; i < 400; ++i) many.push_back(L"Folder " + std::to_wstring(i));
    // Room for a few hundred bytes more than the old file, not for 400 entries.
    files.room = old.size() + 400;

    EXPECT_THROW(WriteProject(store, L"C:\\Data", many), Error);
    EXPECT_EQ(files.files.at(L"C:\\P\\a.vlpj"), old);

    // The memory copy keeps the save, so the next one that fits writes it all.
    files.room.reset();
    store.writeString(RootSection, RootDirectoryKey, L"C:\\Data");
    EXPECT_EQ(IniDocument::Parse(std::wstring(files.files.at(L"C:\\P\\a.vlpj").begin(),
                                              files.files.at(L"C:\\P\\a.vlpj").end()))
                  .readSection(SourceSection)
                  .size(),
              400u);
}

TEST_F(IniProjectStoreTest, SamePathKeepsMemoryCopyAnyOtherStringRereads) {
    const std::wstring path = L"C:\\P\\a.vlpj";
    files.files[path] = "[Root]\r\nRootDirectory=first\r\n";
    store.setPath(path);
    EXPECT_EQ(root(), L"first");

    files.files[path] = "[Root]\r\nRootDirectory=edited outside\r\n";
    store.setPath(path);
    EXPECT_EQ(root(), L"first");
    EXPECT_EQ(files.reads, 1);

    // A path that names the same file on Windows but is another string.
    files.files[L"C:\\P\\A.VLPJ"] = files.files[path];
    store.setPath(L"C:\\P\\A.VLPJ");
    EXPECT_EQ(root(), L"edited outside");

    store.setPath(path);
    EXPECT_EQ(root(), L"edited outside");
    EXPECT_EQ(files.reads, 3);
}

TEST_F(IniProjectStoreTest, FailedWriteKeepsChangeInMemoryForTheNextWrite) {
    store.setPath(L"C:\\P\\a.vlpj");
    files.failWrites = true;
    EXPECT_THROW(store.writeString(RootSection, RootDirectoryKey, L"R"), Error);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(root(), L"R");

    files.failWrites = false;
    store.writeString(RootSection, L"Other", L"1");
    EXPECT_EQ(files.files.at(L"C:\\P\\a.vlpj"), "[Root]\r\nRootDirectory=R\r\nOther=1\r\n\r\n");
}

// After a failed save the memory copy holds what the file does not: the
// project opened again shows the file, and a save that then works writes the
// change together with what the file held.
TEST_F(IniProjectStoreTest, TheSamePathSetAgainAfterAFailedWriteRereadsTheFile) {
    const std::wstring path = L"C:\\P\\a.vlpj";
    files.files[path] = "[Root]\r\nRootDirectory=old\r\nOther=1\r\n[Source]\r\nsource0=A\r\n";
    store.setPath(path);
    ASSERT_EQ(root(), L"old");
    files.failWrites = true;
    EXPECT_THROW(WriteProject(store, L"new", {L"B", L"C"}), Error);
    EXPECT_EQ(root(), L"new") << "the change stays for a save again";

    store.setPath(path);
    EXPECT_EQ(root(), L"old");
    EXPECT_EQ(sources(), (Lines{L"source0=A"}));
    files.failWrites = false;
    WriteProject(store, L"new", {L"B", L"C"});
    EXPECT_EQ(files.files.at(path),
              "[Root]\r\nRootDirectory=new\r\nOther=1\r\n\r\n[Source]\r\nsource0=B\r\nsource1=C\r\n\r\n");
    // Written, the copy is the file again: the same path keeps it.
    const int reads = files.reads;
    store.setPath(path);
    EXPECT_EQ(root(), L"new");
    EXPECT_EQ(files.reads, reads);
}

// The write that failed belongs to its file: once another file is served,
// that file's copy is kept as any copy is, whether the store was pointed at
// it or opened it.
TEST_F(IniProjectStoreTest, AFailedWriteIsForgottenOnceAnotherFileIsServed) {
    const std::wstring failed = L"C:\\P\\a.vlpj", other = L"C:\\P\\b.vlpj";
    for (const bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "opened" : "path set");
        files.files[other] = "[Root]\r\nRootDirectory=as read\r\n";
        store.setPath(failed);
        files.failWrites = true;
        EXPECT_THROW(WriteProject(store, L"unsaved", {}), Error);
        files.failWrites = false;

        const auto serve = [&] { opening ? store.open(other) : store.setPath(other); };
        serve();
        EXPECT_EQ(root(), L"as read");
        const int reads = files.reads;
        serve();
        EXPECT_EQ(root(), L"as read");
        EXPECT_EQ(files.reads, reads);
        // Changed on disk, the file is read again by an open only.
        files.files[other] = "[Root]\r\nRootDirectory=edited outside\r\n";
        serve();
        EXPECT_EQ(root(), opening ? L"edited outside" : L"as read");
        store.setPath(L"");
    }
}

// Opening reads the whole file before the store changes: a file that cannot
// be read leaves the project that was open served as it was, its unwritten
// change included, and the next save still goes to its file.
TEST_F(IniProjectStoreTest, AnOpenThatCannotReadLeavesTheOpenFileServedAsItWas) {
    const std::wstring served = L"C:\\P\\a.vlpj", unreadable = L"C:\\P\\b.vlpj";
    files.files[served] = "[Root]\r\nRootDirectory=old\r\n";
    files.files[unreadable] = "[Root]\r\nRootDirectory=other\r\n";
    store.open(served);
    files.failWrites = true;
    EXPECT_THROW(WriteProject(store, L"unsaved", {L"A"}), Error);
    files.failWrites = false;

    files.failReads = true;
    EXPECT_THROW(store.open(unreadable), Error);
    EXPECT_THROW(store.open(served), Error) << "its change unwritten, the open file is read again";
    files.failReads = false;
    EXPECT_EQ(store.path(), served);
    EXPECT_EQ(root(), L"unsaved");
    EXPECT_EQ(sources(), Lines{L"source0=A"});
    store.writeString(RootSection, L"Other", L"1");
    EXPECT_EQ(files.files.at(served), "[Root]\r\nRootDirectory=unsaved\r\nOther=1\r\n\r\n[Source]\r\nsource0=A\r\n\r\n");
    EXPECT_EQ(files.files.at(unreadable), "[Root]\r\nRootDirectory=other\r\n");

    // Read, the file it opened is served from memory from then on.
    store.open(unreadable);
    files.failReads = true;
    EXPECT_EQ(root(), L"other");
    EXPECT_NO_THROW(store.open(unreadable));
}

// Opening the file again reads it again once another program has changed
// it since it was read or written here, and only then, for one look at the
// file system; reads in between stay with the copy.
TEST_F(IniProjectStoreTest, AFileChangedOnDiskIsReadAgainWhenOpenedAgain) {
    const std::wstring path = L"C:\\P\\a.vlpj";
    files.files[path] = "[Root]\r\nRootDirectory=first\r\n";
    store.open(path);
    store.open(path);
    EXPECT_EQ(files.reads, 1);

    files.files[path] = "[Root]\r\nRootDirectory=edited outside\r\n[Source]\r\nsource0=X\r\n";
    EXPECT_EQ(root(), L"first");
    store.open(path);
    EXPECT_EQ(root(), L"edited outside");
    EXPECT_EQ(sources(), Lines{L"source0=X"});

    // Its own writes are not another program's.
    WriteProject(store, L"mine", {L"A"});
    const int reads = files.reads, stamps = files.stamps;
    store.open(path);
    EXPECT_EQ(files.reads, reads);
    EXPECT_EQ(files.stamps, stamps + 1);
    EXPECT_EQ(root(), L"mine");
}

// A save asks whether the file changed since the store last read or wrote
// it, before it would write over that change.
TEST_F(IniProjectStoreTest, ChangedOnDiskTellsAnotherProgramsWriteFromItsOwn) {
    const std::wstring path = L"C:\\P\\a.vlpj";
    const std::string outside = "[Root]\r\nRootDirectory=outside\r\n";
    struct Case {
        const char* name;
        std::function<void(IniProjectStore&, testing::FakeFiles&)> steps;
        bool changed;
    };
    const auto read = [&](IniProjectStore& s, testing::FakeFiles& f) {
        f.files[path] = "[Root]\r\nRootDirectory=old\r\n";
        s.open(path);
    };
    const Case cases[] = {
        {"read, untouched", read, false},
        {"read, then written here", [&](IniProjectStore& s, testing::FakeFiles& f) {
             read(s, f);
             WriteProject(s, L"R", {});
         },
         false},
        {"read, then written outside", [&](IniProjectStore& s, testing::FakeFiles& f) {
             read(s, f);
             f.files[path] = outside;
         },
         true},
        {"written here, then outside", [&](IniProjectStore& s, testing::FakeFiles& f) {
             read(s, f);
             WriteProject(s, L"R", {});
             f.files[path] = outside;
         },
         true},
        {"read, then removed", [&](IniProjectStore& s, testing::FakeFiles& f) {
             read(s, f);
             f.files.erase(path);
         },
         false},
        {"none when read, then made outside", [&](IniProjectStore& s, testing::FakeFiles& f) {
             s.open(path);
             f.files[path] = outside;
         },
         true},
        {"a path set, not read yet", [&](IniProjectStore& s, testing::FakeFiles& f) {
             f.files[path] = outside;
             s.setPath(path);
         },
         false},
        // The copy is dropped, but the window still shows what it was made from.
        {"written outside after a failed write, path set again", [&](IniProjectStore& s, testing::FakeFiles& f) {
             read(s, f);
             f.failWrites = true;
             EXPECT_THROW(WriteProject(s, L"R", {}), Error);
             f.failWrites = false;
             f.files[path] = outside;
             s.setPath(path);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeFiles fresh;
        IniProjectStore served{fresh, ansi};
        c.steps(served, fresh);
        EXPECT_EQ(served.changedOnDisk(), c.changed);
    }
}

TEST_F(IniProjectStoreTest, FailedReadKeepsNoMemoryCopy) {
    files.files[L"C:\\P\\a.vlpj"] = "[Root]\r\nRootDirectory=R\r\n";
    store.setPath(L"C:\\P\\a.vlpj");
    files.failReads = true;
    EXPECT_THROW(root(), Error);
    // A write must not replace the unreadable file with empty content.
    EXPECT_THROW(store.writeString(RootSection, L"k", L"v"), Error);
    EXPECT_TRUE(files.writes.empty());

    files.failReads = false;
    EXPECT_EQ(root(), L"R");
}

}  // namespace
}  // namespace core
