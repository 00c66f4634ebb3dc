#include "core/Preflight.h"

#include <gtest/gtest.h>

#include "PreflightTestDoubles.h"

namespace core {
namespace {

using testing::FakeTree;
using testing::SteppingClock;
using Entry = FakeTree::Entry;

TEST(MeasureFolders, CountsEveryFileOfEveryListedFolder) {
    FakeTree tree;
    tree.trees[L"C:\\Data\\Photos"] = {{L"", L"a.jpg", 1000}, {L"", L"2024", 0, Entry::Folder}, {L"2024", L"b.jpg", 2000}, {L"2024", L"locked", 0, Entry::Folder}, {L"2024\\locked", L"", 0, Entry::Unreadable}};
    tree.trees[L"D:\\Music"] = {{L"", L"song.mp3", 5}};
    const SteppingClock clock(std::chrono::milliseconds(1));
    const TreeMeasure measure =
        MeasureFolders({L"C:\\Data\\Photos", L"D:\\Music"}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.bytes, 3005u);
    EXPECT_EQ(measure.files, 3u);
    EXPECT_EQ(measure.unreadable, 1u);
    EXPECT_TRUE(measure.complete);
    EXPECT_EQ(measure.largeFiles.count, 0u);
    EXPECT_EQ(measure.longTargetPaths.count, 0u);
}

TEST(MeasureFolders, StopsAtTheBoundWithWhatItHasSoFar) {
    FakeTree tree;
    auto& entries = tree.trees[L"C:\\Big"];
    entries.push_back({L"", L"top.bin", 7});
    for (int i = 0; i < 100; ++i) {
        entries.push_back({L"", L"f" + std::to_wstring(i), 0, Entry::Folder});
        entries.push_back({L"f" + std::to_wstring(i), L"x.bin", 10});
    }
    tree.trees[L"C:\\Other"] = {{L"", L"never.bin", 99}};
    // Read once for the deadline, then once per listing: three folders in.
    const SteppingClock clock(std::chrono::milliseconds(1));
    const TreeMeasure measure =
        MeasureFolders({L"C:\\Big", L"C:\\Other"}, L"E:\\", tree, clock, std::chrono::milliseconds(3));
    EXPECT_FALSE(measure.complete);
    EXPECT_EQ(measure.files, 3u);
    EXPECT_EQ(measure.bytes, 27u);
}

TEST(MeasureFolders, ABoundOfNothingStillMeasuresTheFirstFolderItself) {
    FakeTree tree;
    tree.trees[L"C:\\A"] = {{L"", L"one", 1}, {L"", L"two", 2}, {L"", L"sub", 0, Entry::Folder}, {L"sub", L"x", 4}};
    tree.trees[L"C:\\B"] = {{L"", L"three", 8}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders({L"C:\\A", L"C:\\B"}, L"E:\\", tree, clock, std::chrono::milliseconds(0));
    EXPECT_FALSE(measure.complete);
    EXPECT_EQ(measure.files, 2u);
    EXPECT_EQ(measure.bytes, 3u);
}

TEST(MeasureFolders, NamesTheFirstThreeLargeFilesByTheirSourcePathAndCountsAll) {
    FakeTree tree;
    const std::uint64_t limit = FatFileSizeLimit;
    tree.trees[L"C:\\Videos\\"] = {{L"", L"small.mkv", limit - 1}, {L"", L"a.mkv", limit}, {L"", L"sub", 0, Entry::Folder}, {L"sub", L"b.mkv", 5 * limit}, {L"sub", L"c.mkv", limit + 1}, {L"sub", L"d.mkv", limit}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders({L"C:\\Videos\\"}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.largeFiles.count, 4u);
    EXPECT_EQ(measure.largeFiles.first,
              (std::vector<std::wstring>{L"C:\\Videos\\a.mkv", L"C:\\Videos\\sub\\b.mkv", L"C:\\Videos\\sub\\c.mkv"}));
}

// The target path is the drive root, the listed folder's own name and the
// path below it: 259 characters pass, 260 do not.
TEST(MeasureFolders, CountsTargetPathsOfTheClassicLimitOrMore) {
    struct Case {
        const char* what;
        std::wstring source;
        std::wstring folder;
        std::wstring name;
        bool tooLong;
    };
    // "E:\" + "Docs" + "\" = 8 characters before what lies below the folder.
    const Case cases[] = {
        {"259 in all", L"C:\\Users\\me\\Docs", L"", std::wstring(251, L'n'), false},
        {"260 in all", L"C:\\Users\\me\\Docs", L"", std::wstring(252, L'n'), true},
        {"260 with a folder between", L"C:\\Docs", std::wstring(100, L'f'), std::wstring(151, L'n'), true},
        {"the source's own depth does not count", std::wstring(L"C:\\") + std::wstring(240, L'd') + L"\\Docs", L"",
         L"short", false},
        {"a trailing backslash is no part of the name", L"C:\\Docs\\", L"", std::wstring(251, L'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTree tree;
        tree.trees[c.source] = {{c.folder, c.name, 1}};
        const SteppingClock clock(std::chrono::milliseconds(0));
        const TreeMeasure measure = MeasureFolders({c.source}, L"E:\\", tree, clock, std::chrono::seconds(5));
        ASSERT_EQ(measure.longTargetPaths.count, c.tooLong ? 1u : 0u);
        if (c.tooLong) {
            const std::wstring expected =
                L"E:\\Docs\\" + (c.folder.empty() ? std::wstring() : c.folder + L"\\") + c.name;
            EXPECT_EQ(measure.longTargetPaths.first.front(), expected);
            EXPECT_EQ(expected.size(), 260u);
        }
    }
}

TEST(MeasureFolders, CountsLongFolderPathsAndEverythingBelowThem) {
    FakeTree tree;
    const std::wstring deep(255, L'd');  // "E:\A\" + 255 = 260
    tree.trees[L"C:\\A"] = {{L"", deep, 0, Entry::Folder}, {deep, L"1.txt", 1}, {deep, L"2.txt", 1}, {deep, L"3.txt", 1}, {L"", L"fine.txt", 1}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders({L"C:\\A"}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.longTargetPaths.count, 4u);
    EXPECT_EQ(measure.longTargetPaths.first,
              (std::vector<std::wstring>{L"E:\\A\\" + deep, L"E:\\A\\" + deep + L"\\1.txt",
                                         L"E:\\A\\" + deep + L"\\2.txt"}));
}

TEST(TargetFolderName, IsTheLastComponentAsTheCopyToolNamesIt) {
    EXPECT_EQ(TargetFolderName(L"C:\\Data\\Photos"), L"Photos");
    EXPECT_EQ(TargetFolderName(L"C:\\Data\\Photos\\\\"), L"Photos");
    EXPECT_EQ(TargetFolderName(L"C:/Data/Photos"), L"Photos");
    EXPECT_EQ(TargetFolderName(L"C:Photos"), L"Photos");
    EXPECT_EQ(TargetFolderName(L"Relative"), L"Relative");
    EXPECT_EQ(TargetFolderName(L"C:\\"), L"");
}

}  // namespace
}  // namespace core
