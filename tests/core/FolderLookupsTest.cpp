// Folder look-ups on worker threads: the root asked once and first, nothing
// under a missing root looked up, at most a few look-ups at a time, and
// giving them up never waits for one that hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/FolderLookups.h"
#include "shared/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using core::FolderAnswer;
using core::FolderLookups;

// A file system whose folders are listed, where a look-up of a path marked
// as hanging waits until released. Shared with the workers, which may still
// be in a look-up when the test's objects are gone.
class SlowDisk {
public:
    explicit SlowDisk(std::set<std::wstring> folders) : folders_(std::move(folders)) {}

    bool exists(const std::wstring& path) {
        std::unique_lock lock(mutex_);
        asked_.push_back(path);
        ++running_;
        mostAtOnce_ = std::max(mostAtOnce_, running_);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !hanging_.contains(path); });
        --running_;
        ++returned_;
        changed_.notify_all();
        return folders_.contains(path);
    }
    void hang(const std::wstring& path) {
        std::lock_guard lock(mutex_);
        hanging_.insert(path);
    }
    void release() {
        std::lock_guard lock(mutex_);
        hanging_.clear();
        changed_.notify_all();
    }
    void release(const std::wstring& path) {
        std::lock_guard lock(mutex_);
        hanging_.erase(path);
        changed_.notify_all();
    }
    std::vector<std::wstring> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    std::size_t timesAsked(const std::wstring& path) {
        const auto all = asked();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), path));
    }
    int mostAtOnce() {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }
    // Waits until `count` look-ups have returned.
    bool waitReturned(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return returned_ >= count; });
    }
    // Waits until `count` look-ups are under way (stuck or not).
    bool waitRunning(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return running_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::wstring> folders_;
    std::set<std::wstring> hanging_;
    std::vector<std::wstring> asked_;
    int running_ = 0;
    int returned_ = 0;
    int mostAtOnce_ = 0;
};

// The asker's side: answers collected whenever the workers say some wait.
class Asker {
public:
    explicit Asker(std::shared_ptr<SlowDisk> disk, std::size_t workers = 3)
        : disk_(std::move(disk)),
          lookups_(std::make_unique<FolderLookups>([disk = disk_](const std::wstring& path) { return disk->exists(path); },
                                                   [state = state_] {
                                                       std::lock_guard lock(state->mutex);
                                                       ++state->readyCalls;
                                                       state->ready.notify_all();
                                                   },
                                                   workers)) {}

    FolderLookups& lookups() { return *lookups_; }
    void giveUp() { lookups_.reset(); }
    int readyCalls() {
        std::lock_guard lock(state_->mutex);
        return state_->readyCalls;
    }

    // name -> missing, for every answer taken until `count` answers came.
    std::map<std::wstring, bool> waitForAnswers(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (taken_.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (FolderAnswer& answer : lookups_->takeAnswers()) taken_.push_back(std::move(answer));
            std::unique_lock lock(state_->mutex);
            state_->ready.wait_for(lock, 20ms);
        }
        std::map<std::wstring, bool> byName;
        for (const FolderAnswer& answer : taken_) byName[answer.name] = answer.missing;
        return byName;
    }
    const std::vector<FolderAnswer>& taken() const { return taken_; }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ready;
        int readyCalls = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<SlowDisk> disk_;
    std::unique_ptr<FolderLookups> lookups_;
    std::vector<FolderAnswer> taken_;
};

using Missing = std::map<std::wstring, bool>;

TEST(FolderLookups, AnswersEachFolderUnderAnExistingRootAfterTheRootItself) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"R:\\data", L"R:\\data\\Here"});
    Asker asker(disk);
    asker.lookups().restart(L"R:\\data");
    for (const wchar_t* name : {L"Here", L"Gone", L"Bad|Name"}) asker.lookups().ask(name);
    EXPECT_EQ(asker.waitForAnswers(3), (Missing{{L"Bad|Name", true}, {L"Gone", true}, {L"Here", false}}));
    for (const FolderAnswer& answer : asker.taken()) EXPECT_EQ(answer.root, L"R:\\data");
    const auto asked = disk->asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), L"R:\\data");
    EXPECT_EQ(disk->timesAsked(L"R:\\data"), 1u);
    // A name no path may hold is never handed to the file system.
    EXPECT_EQ(asked.size(), 3u);
}

TEST(FolderLookups, AMissingRootIsAskedOnceAndNothingUnderItIsLookedUp) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"C:\\Whole"});
    Asker asker(disk);
    asker.lookups().restart(L"S:\\gone");
    for (int i = 0; i < 50; ++i) asker.lookups().ask(L"Folder " + std::to_wstring(i));
    // A name that is a whole path of its own does not depend on the root.
    asker.lookups().ask(L"C:\\Whole");
    const Missing answers = asker.waitForAnswers(51);
    ASSERT_EQ(answers.size(), 51u);
    EXPECT_FALSE(answers.at(L"C:\\Whole"));
    EXPECT_TRUE(answers.at(L"Folder 0"));
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.second; }), 50);
    EXPECT_EQ(disk->asked(), (std::vector<std::wstring>{L"S:\\gone", L"C:\\Whole"}));
}

TEST(FolderLookups, WhileTheRootDoesNotAnswerNothingElseIsAskedAndAskingAgainDoesNotAskTwice) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"S:\\share", L"S:\\share\\A"});
    disk->hang(L"S:\\share");
    Asker asker(disk);
    asker.lookups().restart(L"S:\\share");
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) asker.lookups().ask(name);
    ASSERT_TRUE(disk->waitRunning(1));
    // The window comes back to the front: the same root, asked again while
    // its first look-up still hangs, is not looked up a second time.
    asker.lookups().restart(L"S:\\share");
    for (const wchar_t* name : {L"A", L"B"}) asker.lookups().ask(name);
    EXPECT_TRUE(testshared::NothingHappensWithin(100ms, [&] { return disk->asked().size() != 1; }))
        << "a wrong look-up started";
    EXPECT_EQ(disk->asked(), (std::vector<std::wstring>{L"S:\\share"}));
    EXPECT_TRUE(asker.lookups().takeAnswers().empty());
    // When it answers, only what is asked now is looked up.
    disk->release();
    EXPECT_EQ(asker.waitForAnswers(2), (Missing{{L"A", false}, {L"B", true}}));
    EXPECT_EQ(disk->timesAsked(L"S:\\share"), 1u);
    EXPECT_EQ(disk->asked().size(), 3u);
}

TEST(FolderLookups, RunsAtMostTheGivenNumberOfLookupsAtOnce) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"S:\\r"});
    for (int i = 0; i < 10; ++i) disk->hang(L"S:\\r\\" + std::to_wstring(i));
    Asker asker(disk, 3);
    asker.lookups().restart(L"S:\\r");
    for (int i = 0; i < 10; ++i) asker.lookups().ask(std::to_wstring(i));
    ASSERT_TRUE(disk->waitRunning(3));
    EXPECT_TRUE(testshared::NothingHappensWithin(100ms, [&] { return disk->mostAtOnce() > 3; })) << "a fourth started";
    EXPECT_EQ(disk->mostAtOnce(), 3);
    disk->release();
    EXPECT_EQ(asker.waitForAnswers(10).size(), 10u);
    EXPECT_EQ(disk->mostAtOnce(), 3);
}

TEST(FolderLookups, GivingUpReturnsAtOnceWhileALookupHangsAndAnnouncesNothingAfter) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"S:\\r", L"S:\\r\\A"});
    disk->hang(L"S:\\r\\A");
    Asker asker(disk);
    asker.lookups().restart(L"S:\\r");
    asker.lookups().ask(L"A");
    asker.lookups().ask(L"B");
    ASSERT_TRUE(disk->waitRunning(1));
    EXPECT_EQ(asker.waitForAnswers(1), (Missing{{L"B", true}}));
    const int announced = asker.readyCalls();
    const auto start = std::chrono::steady_clock::now();
    asker.giveUp();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    // The stuck look-up returns later: its worker ends without a word.
    disk->release();
    ASSERT_TRUE(disk->waitReturned(static_cast<int>(disk->asked().size())));
    EXPECT_TRUE(testshared::NothingHappensWithin(50ms, [&] { return asker.readyCalls() != announced; }))
        << "a wrong announcement came";
    EXPECT_EQ(asker.readyCalls(), announced);
}

TEST(FolderLookups, AnswersForARootTypedOverSayWhichRootTheyAreFor) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"S:\\old", L"S:\\old\\A", L"S:\\new"});
    disk->hang(L"S:\\old\\A");
    Asker asker(disk);
    asker.lookups().restart(L"S:\\old");
    asker.lookups().ask(L"A");
    ASSERT_TRUE(disk->waitRunning(1));
    asker.lookups().restart(L"S:\\new");
    asker.lookups().ask(L"A");
    EXPECT_EQ(asker.waitForAnswers(1), (Missing{{L"A", true}}));
    EXPECT_EQ(asker.taken().back().root, L"S:\\new");
    disk->release();
    asker.waitForAnswers(2);
    ASSERT_EQ(asker.taken().size(), 2u);
    EXPECT_EQ(asker.taken().back().root, L"S:\\old");
    EXPECT_FALSE(asker.taken().back().missing);
}

// The root typed over while the old root's look-up and then the new one's
// hang: the old root's answer, when it comes, settles only the old root.
TEST(FolderLookups, AnOldRootsLateAnswerDoesNotSettleTheNewRoot) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"S:\\new", L"S:\\new\\A"});
    disk->hang(L"S:\\old");
    disk->hang(L"S:\\new");
    Asker asker(disk);
    asker.lookups().restart(L"S:\\old");
    asker.lookups().ask(L"A");
    ASSERT_TRUE(disk->waitRunning(1));
    asker.lookups().restart(L"S:\\new");
    asker.lookups().ask(L"A");
    ASSERT_TRUE(disk->waitRunning(2));
    disk->release(L"S:\\old");  // missing
    ASSERT_TRUE(disk->waitReturned(1));
    disk->release(L"S:\\new");
    EXPECT_EQ(asker.waitForAnswers(1), (Missing{{L"A", false}}));
    ASSERT_EQ(asker.taken().size(), 1u);
    EXPECT_EQ(asker.taken().front().root, L"S:\\new");
    EXPECT_EQ(disk->timesAsked(L"S:\\new\\A"), 1u);
}

// A name that is a whole path of its own, asked again under a new root while
// its look-up under the old root still hangs: that one look-up answers both.
TEST(FolderLookups, AWholePathStillBeingLookedUpAnswersTheNewRootToo) {
    auto disk = std::make_shared<SlowDisk>(std::set<std::wstring>{L"S:\\one", L"S:\\two", L"C:\\Whole"});
    disk->hang(L"C:\\Whole");
    Asker asker(disk);
    asker.lookups().restart(L"S:\\one");
    asker.lookups().ask(L"C:\\Whole");
    ASSERT_TRUE(disk->waitReturned(1));  // the root
    ASSERT_TRUE(disk->waitRunning(1));
    asker.lookups().restart(L"S:\\two");
    asker.lookups().ask(L"C:\\Whole");
    ASSERT_TRUE(disk->waitReturned(2));  // the new root
    // Time in which the question under the new root finds the look-up under
    // way; released before that, its own look-up would answer it.
    std::this_thread::sleep_for(200ms);
    disk->release();
    asker.waitForAnswers(2);
    std::set<std::wstring> roots;
    for (const FolderAnswer& answer : asker.taken()) {
        EXPECT_EQ(answer.name, L"C:\\Whole");
        EXPECT_FALSE(answer.missing);
        roots.insert(answer.root);
    }
    EXPECT_EQ(roots, (std::set<std::wstring>{L"S:\\one", L"S:\\two"}));
}

}  // namespace
