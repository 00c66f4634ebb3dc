// The copy run with its pre-flight: the folders in the list measured in
// memory, the summary and warnings logged before the launch, and the bound.
#include "core/CopyRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "CopyRunFixture.h"

namespace core {
namespace {

// The run with its pre-flight: the folders in the list measured in memory.
class PreflightRunTest : public CopyRunTest {
protected:
    // The two folders hold 5 + 6 = 11 bytes in 2 files; the entry for the folder \"deep\" adds
    // nothing to either figure.
    void SetUp() override {
        CopyRunTest::SetUp();
        tree.trees[L"C:\\Data\\Alpha"] = {{L"", L"a.txt", 5}};
        tree.trees[L"C:\\Data\\Gamma"] = {{L"", L"deep", 0, Entry::Folder}, {L"deep", L"g.txt", 6}};
    }
    // The pre-flight is built at the call, so a test that changes bound first is measured with the
    // new value. It is passed by address and lives until the run has returned.
    CopyRunResult runMeasured(std::vector<std::wstring> sources) {
        const Preflight preflight{tree, clock, bound};
        return PerformCopyRun({L"C:\\Data", std::move(sources), listFile}, settings, system, system, log, &preflight);
    }
    // The index must not be past the number of lines logged, or the range would start beyond the
    // end.
    std::vector<std::wstring> linesFrom(std::size_t first) const {
        return std::vector<std::wstring>(log.lines.begin() + static_cast<std::ptrdiff_t>(first), log.lines.end());
    }
    using Entry = testing::FakeTree::Entry;
    testing::FakeTree tree;
    testing::SteppingClock clock{std::chrono::milliseconds(1)};
    std::chrono::milliseconds bound = std::chrono::seconds(5);
    // The line for the fixture's drive E and the default operation and switch, with the close flag
    // off.
    const std::wstring launchLine =
        L"TeraCopy command line parameters: Copy *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose";
};

TEST_F(PreflightRunTest, SummaryComesRightBeforeTheLaunchAndTheOperationIsStillReadAfterTheList) {
    // The tree's events go into the same list as the setting reads, so one comparison covers the
    // order of both.
    tree.events = &settings.reads;
    const auto result = runMeasured({L"Alpha", L"Beta", L"Gamma"});
    // Six lines come from the checks and the creation of the list file, and the seventh warns that
    // Beta is missing, so the summary lines start at index 7.
    EXPECT_EQ(linesFrom(7), (std::vector<std::wstring>{
                                L"Folders to copy: 2", L"Folders skipped: 1",
                                L"Size to copy: 11 bytes in 2 files; E:\\ has 1.0 TB free (NTFS)",
                                L"Launching TeraCopy", launchLine}));
    // The drive is asked first, so that it answers while the folders are walked.
    EXPECT_EQ(settings.reads, (std::vector<std::wstring>{L"TargetDrive", L"ExecutablePath", L"volume E:\\",
                                                         L"walk C:\\Data\\Alpha", L"walk C:\\Data\\Gamma",
                                                         L"OperationStr", L"ProcessingStr", L"CloseTeraCopy"}));
    EXPECT_TRUE(result.launched);
    // The first \": \" ends the label, and the two characters are skipped, so what was logged is
    // compared with what the launcher was really given.
    EXPECT_EQ(system.launches[0].second, launchLine.substr(launchLine.find(L": ") + 2));
}

TEST_F(PreflightRunTest, ProblemsAreWarnedForACopyButATestOnlyGetsTheSummary) {
    tree.trees[L"C:\\Data\\Alpha"].push_back({L"", L"movie.mkv", FatFileSizeLimit + 1});
    // The target path is 3 characters for the drive, 6 for \"Gamma\\\", 5 for \"deep\\\" and 250
    // for the name: 264 in all, which is over the 260 the warning speaks of.
    tree.trees[L"C:\\Data\\Gamma"].push_back({L"deep", std::wstring(250, L'n'), 1});
    // 2 to the power of 30 bytes is the 1.0 GB in the summary, less than the movie file alone
    // needs.
    tree.space = {std::uint64_t{1} << 30, L"FAT32"};
    // Four files are a.txt, movie.mkv, g.txt and the long name; the small ones do not show in the
    // rounded size.
    const std::wstring summary = L"Size to copy: 4.0 GB in 4 files; E:\\ has 1.0 GB free (FAT32)";
    const std::wstring longPath = L"E:\\Gamma\\deep\\" + std::wstring(250, L'n');
    struct Case {
        const wchar_t* operation;
        std::vector<std::wstring> preflightLines;
    };
    // Both cases measure the same tree, so the missing warnings in the second come from the
    // operation alone.
    const Case cases[] = {
        {L"Copy",
         {summary,
          L"Warning: The folders to copy (4.0 GB) are larger than the free space on E:\\ (1.0 GB); files already "
          L"on E:\\ that /OverwriteOlder skips may make it fit",
          L"Warning: E:\\ (FAT32) cannot hold files of 4 GB or more; 1 file is that large: "
          L"\"C:\\Data\\Alpha\\movie.mkv\"",
          L"Warning: 1 target path has 260 characters or more, too many for programs that are not long-path "
          L"aware: \"" +
              longPath + L"\""}},
        {L"Test", {summary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.operation)));
        // Both cases share the fixture's log and system, so the lines and launches of the first
        // must go before the second is compared.
        log.lines.clear();
        system.launches.clear();
        settings.values[L"OperationStr"] = c.operation;
        runMeasured({L"Alpha", L"Gamma"});
        std::vector<std::wstring> expected{L"Folders to copy: 2", L"Folders skipped: 0"};
        expected.insert(expected.end(), c.preflightLines.begin(), c.preflightLines.end());
        expected.push_back(L"Launching TeraCopy");
        expected.push_back(L"TeraCopy command line parameters: " + std::wstring(c.operation) +
                           L" *\"C:\\Temp\\knt1.tmp\" \"E:\\\" /OverwriteOlder /NoClose");
        // Both folders exist, so no warning follows the six opening lines and the counts begin at
        // index 6.
        EXPECT_EQ(linesFrom(6), expected);
        EXPECT_EQ(system.launches.size(), 1u);
    }
}

TEST_F(PreflightRunTest, StoppedAtItsBoundTheRunPrintsALowerBoundAndLaunches) {
    // With no time at all the walk still counts the first file, the 5 bytes of a.txt, and stops
    // before Gamma; hence the \"at least\" in the summary.
    bound = std::chrono::milliseconds(0);
    const auto result = runMeasured({L"Alpha", L"Gamma"});
    // Index 8 passes over the six opening lines and the two folder counts.
    EXPECT_EQ(linesFrom(8), (std::vector<std::wstring>{
                                L"Size to copy: at least 5 bytes in 1 file (measuring stopped after 0 s); "
                                L"E:\\ has 1.0 TB free (NTFS)",
                                L"Launching TeraCopy", launchLine}));
    EXPECT_TRUE(result.launched);
}

// A target drive that answers late is waited for until the bound; one that
// does not answer by then (a network drive whose server is off) is reported
// as unknown, and the run goes on to the launch.
TEST_F(PreflightRunTest, TheTargetDriveIsWaitedForUntilTheBoundAndNoLonger) {
    using namespace std::chrono_literals;
    // The times here are real ones: the late answer comes from a thread that waits, so the cases
    // keep wide gaps between the answer and the limits.
    struct Case {
        const char* drive;
        std::chrono::milliseconds answersAfter;
        std::chrono::milliseconds bound;
        std::chrono::milliseconds grace;
        const wchar_t* target;
    };
    const Case cases[] = {
        {"answers within the bound", 50ms, 10s, 0ms, L"E:\\ has 1.0 TB free (NTFS)"},
        {"answers within the grace after a bound used up", 50ms, 0ms, 10s, L"E:\\ has 1.0 TB free (NTFS)"},
        {"does not answer in time", 3s, 100ms, 100ms, L"E:\\ free space unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive);
        log.lines.clear();
        system.launches.clear();
        // Declared before the thread that fulfils it, so it is destroyed after that thread has
        // been joined.
        std::promise<void> answer;
        tree.answerWhen = answer.get_future().share();
        // At the end of each pass the jthread's destructor asks it to stop and joins it. The wait
        // listens to the stop token, so the 3 s case does not hold the test up for the rest of its
        // time.
        std::jthread drive([&answer, after = c.answersAfter](std::stop_token stop) {
            std::mutex mutex;
            std::unique_lock lock(mutex);
            // The condition is never true, so the wait ends by the timeout or by the stop request,
            // and a spurious wake-up does not cut it short. The promise is fulfilled in both
            // cases.
            std::condition_variable_any().wait_for(lock, stop, after, [] { return false; });
            answer.set_value();
        });
        bound = c.bound;
        // The grace is given here because runMeasured leaves it at its default.
        const Preflight preflight{tree, clock, bound, c.grace};
        const auto started = std::chrono::steady_clock::now();
        const auto result =
            PerformCopyRun({L"C:\\Data", {L"Alpha", L"Gamma"}, listFile}, settings, system, system, log, &preflight);
        // Taken before the drive thread is joined, so it holds the run's own time. In the second
        // case it also shows that an answer after 50 ms ends the wait early, though the grace is
        // 10 s.
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(result.launched);
        const std::wstring measured = c.bound > 0ms ? L"11 bytes in 2 files" : L"at least 5 bytes in 1 file";
        // Stops the test here if the log is too short, since the index size() - 3 would otherwise
        // wrap around.
        ASSERT_GE(log.lines.size(), 3u);
        EXPECT_EQ(log.lines[log.lines.size() - 3], L"Size to copy: " + measured +
                                                       (c.bound > 0ms ? L"" : L" (measuring stopped after 0 s)") +
                                                       L"; " + c.target);
        // Far less than a wait for the late drive, which answers after 3 s.
        EXPECT_LT(took, 2s);
    }
}

TEST_F(PreflightRunTest, NothingIsMeasuredWhenNothingIsListed) {
    // Asking the drive or walking a folder would add an entry to the reads, so the two names
    // expected below show that neither took place.
    tree.events = &settings.reads;
    runMeasured({L"Nope"});
    EXPECT_EQ(log.lines.back(), L"Error: Cancelling operation, no files to copy");
    EXPECT_EQ(settings.reads, (std::vector<std::wstring>{L"TargetDrive", L"ExecutablePath"}));
}

}  // namespace
}  // namespace core
