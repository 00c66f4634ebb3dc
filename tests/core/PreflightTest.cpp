#include "core/Preflight.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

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

// A listed drive with no folder ("D:", its current one) is joined as the run
// joins a root of a letter and a colon: the name straight after it.
TEST(MeasureFolders, NamesAFileBelowAListedDriveAsTheJoinSpellsIt) {
    FakeTree tree;
    tree.trees[L"D:"] = {{L"", L"big.mkv", FatFileSizeLimit}, {L"sub", L"deep.mkv", FatFileSizeLimit}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders({L"D:"}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.largeFiles.first, (std::vector<std::wstring>{L"D:big.mkv", L"D:sub\\deep.mkv"}));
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

// Folders are out of reach from 248 characters on, files from 260: a folder
// is named among the folders, and the files below it among the paths only
// where they reach 260 themselves.
TEST(MeasureFolders, CountsTargetFoldersFrom248AndFilePathsFrom260) {
    FakeTree tree;
    const std::wstring atLimit(243, L'd');     // "E:\\A\\" + 243 = 248
    const std::wstring belowLimit(242, L'b');  // 247
    tree.trees[L"C:\\A"] = {{L"", atLimit, 0, Entry::Folder}, {L"", belowLimit, 0, Entry::Folder}, {atLimit, L"1.txt", 1}, {atLimit, L"2.txt", 1}, {atLimit, L"eleven.text", 1}, {belowLimit, L"sub", 0, Entry::Folder}, {L"", L"fine.txt", 1}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders({L"C:\\A"}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.longTargetFolders.first,
              (std::vector<std::wstring>{L"E:\\A\\" + atLimit, L"E:\\A\\" + belowLimit + L"\\sub"}));
    EXPECT_EQ(measure.longTargetFolders.count, 2u);
    EXPECT_EQ(measure.longTargetPaths.first, (std::vector<std::wstring>{L"E:\\A\\" + atLimit + L"\\eleven.text"}));
    EXPECT_EQ(measure.longTargetPaths.count, 1u);
}

TEST(MeasureFolders, AListedFolderOfThe248LimitIsCounted) {
    FakeTree tree;
    const std::wstring name(245, L'n');  // "E:\" + 245 = 248
    tree.trees[L"C:\\" + name] = {{L"", L"x", 1}};
    tree.trees[L"C:\\" + name.substr(1)] = {{L"", L"y", 1}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure =
        MeasureFolders({L"C:\\" + name, L"C:\\" + name.substr(1)}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.longTargetFolders.first, (std::vector<std::wstring>{L"E:\\" + name}));
}

// Each file takes whole clusters: the sums for every cluster size are kept,
// and the drive's own size picks one.
TEST(MeasureFolders, RoundsEachFileUpToWholeClustersOfEverySize) {
    FakeTree tree;
    auto& entries = tree.trees[L"C:\\Small"];
    for (int i = 0; i < 300; ++i) entries.push_back({L"", L"f" + std::to_wstring(i), 1});
    entries.push_back({L"", L"empty", 0});
    entries.push_back({L"", L"exact", 8192});
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders({L"C:\\Small"}, L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.bytes, 8492u);
    struct Case {
        std::optional<std::uint64_t> cluster;
        std::uint64_t onDrive;
    };
    const Case cases[] = {
        {std::nullopt, 8492},  // unknown: the bytes
        {256, 8492},           // below any real cluster: the bytes
        {512, 300 * 512 + 8192},
        {4096, 300 * 4096 + 8192},
        {6000, 300 * 4096 + 8192},  // no power of two: the size below it
        {65536, 301 * 65536},
        {std::uint64_t{32} << 20, 301 * (std::uint64_t{32} << 20)},
        {std::uint64_t{1} << 30, 301 * (std::uint64_t{32} << 20)},  // beyond the largest known
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeOnDrive(measure.clusterRounded, measure.bytes, c.cluster), c.onDrive)
            << (c.cluster ? *c.cluster : 0);
}

// "Photos", "photos" and "Photos\" are one folder: walked once, and what a
// renaming switch would copy again is kept apart.
TEST(MeasureFolders, AFolderListedAgainIsWalkedOnceAndItsRepeatsKeptApart) {
    FakeTree tree;
    std::vector<std::wstring> events;
    tree.events = &events;
    tree.trees[L"C:\\Data\\Photos"] = {{L"", L"a.jpg", 1000}, {L"", L"b.jpg", 24}};
    tree.trees[L"C:\\Data\\Music"] = {{L"", L"s.mp3", 5}};
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure =
        MeasureFolders({L"C:\\Data\\Photos", L"C:\\Data\\Music", L"c:\\data\\photos", L"C:/Data/Photos\\"},
                       L"E:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(events, (std::vector<std::wstring>{L"walk C:\\Data\\Photos", L"walk C:\\Data\\Music"}));
    EXPECT_EQ(measure.bytes, 1029u);
    EXPECT_EQ(measure.files, 3u);
    EXPECT_EQ(measure.repeated.listings, 2u);
    EXPECT_EQ(measure.repeated.bytes, 2048u);
    EXPECT_EQ(measure.repeated.files, 4u);
    EXPECT_EQ(SizeOnDrive(measure.repeated.clusterRounded, measure.repeated.bytes, 4096), 4u * 4096);
    EXPECT_TRUE(measure.sameTargetFolder.empty()) << "one folder listed again is no merge";
}

TEST(MeasureFolders, GroupsDifferentFoldersWithTheSameLastName) {
    FakeTree tree;
    const SteppingClock clock(std::chrono::milliseconds(0));
    const TreeMeasure measure = MeasureFolders(
        {L"C:\\2023\\Family", L"D:\\Old\\Music", L"D:\\Old\\family", L"C:\\2023\\Family", L"C:\\Music\\",
         L"C:\\Photos", L"E:\\Family"},
        L"F:\\", tree, clock, std::chrono::seconds(5));
    EXPECT_EQ(measure.sameTargetFolder,
              (std::vector<std::vector<std::wstring>>{{L"C:\\2023\\Family", L"D:\\Old\\family", L"E:\\Family"},
                                                      {L"D:\\Old\\Music", L"C:\\Music\\"}}));
}

// One call that never returns (a share that stopped answering) holds the run
// no longer than the bound and its grace; what came before it is reported.
TEST(MeasurePreflight, AWalkStuckInOneCallIsLeftBehindAtTheBound) {
    using namespace std::chrono_literals;
    FakeTree tree;
    tree.trees[L"C:\\First"] = {{L"", L"a", 7}};
    tree.trees[L"S:\\Stuck"] = {{L"", L"never", 100}};
    tree.trees[L"C:\\Last"] = {{L"", L"b", 9}};
    std::promise<void> answer;
    tree.hangIn = L"S:\\Stuck";
    tree.hangUntil = answer.get_future().share();
    // Released after a while in any case, so that a run that waits for the
    // walk fails here instead of hanging.
    std::jthread release([&answer](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(3), [] { return false; });
        answer.set_value();
    });
    const SteadyClock clock;
    const Preflight preflight{tree, clock, 300ms, 0ms, 100ms};
    const auto started = std::chrono::steady_clock::now();
    const PreflightFigures figures = MeasurePreflight({L"C:\\First", L"S:\\Stuck", L"C:\\Last"}, L"E:\\", preflight);
    const auto took = std::chrono::steady_clock::now() - started;
    release.request_stop();  // the walk left behind ends on its own
    EXPECT_FALSE(figures.measure.complete);
    EXPECT_EQ(figures.measure.bytes, 7u);
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 2s) << "the run waited for the stuck call";
}

}  // namespace
}  // namespace core
