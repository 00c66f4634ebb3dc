#include "core/FolderLookups.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/DetachedWork.h"
#include "core/FolderPaths.h"
#include "core/Trace.h"

namespace core {
namespace {

enum class RootState {
    Unknown,
    Asking,
    Present,
    Missing
};

}  // namespace

struct FolderLookups::Shared {
    Shared(Exists lookUpFolder, Ready announce, std::size_t mostAtOnce)
        : exists(std::move(lookUpFolder)), ready(std::move(announce)), maxWorkers(mostAtOnce) {}

    const Exists exists;
    const Ready ready;
    const std::size_t maxWorkers;

    std::mutex mutex;
    std::condition_variable wake;
    bool closed = false;
    std::wstring root;
    RootState rootState = RootState::Unknown;
    std::vector<std::wstring> questions;  // the newest is taken first: the entries in sight now
    // Paths being looked up, each with the questions its answer is for (a
    // name that is a whole path of its own is the same path under any root).
    std::unordered_map<std::wstring, std::vector<FolderAnswer>> inFlight;
    std::vector<FolderAnswer> answers;
    std::size_t workers = 0;
    std::size_t idle = 0;

    // Adds the question to the look-up of its path; true when no look-up of
    // it is under way yet.
    bool await(const std::wstring& path, std::wstring askedRoot, std::wstring name) {
        auto [running, first] = inFlight.try_emplace(path);
        std::vector<FolderAnswer>& waiting = running->second;
        const bool asked = std::any_of(waiting.begin(), waiting.end(), [&](const FolderAnswer& question) {
            return question.root == askedRoot && question.name == name;
        });
        if (!asked) waiting.push_back({std::move(askedRoot), std::move(name), false});
        return first;
    }

    // Looks a path up with the lock released, then answers every question
    // that waits for it. The answer also settles the root when the path is
    // the root still awaited, whoever asked it. The path is a copy: the root
    // may be typed over while the lock is released.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    void lookUp(std::unique_lock<std::mutex>& lock, std::wstring path) {
        inFlight.try_emplace(path);
        lock.unlock();
        bool found = false;
        try {
            found = exists(path);
        } catch (...) {
            // Nothing there that the run could use.
            TraceCaught(L"Looking up a source folder");
        }
        lock.lock();
        std::vector<FolderAnswer> waiting;
        if (auto node = inFlight.extract(path)) waiting = std::move(node.mapped());
        if (path == root && rootState == RootState::Asking) {
            rootState = found ? RootState::Present : RootState::Missing;
            wake.notify_all();
        }
        for (FolderAnswer& question : waiting) {
            question.missing = !found;
            answers.push_back(std::move(question));
        }
        if (!waiting.empty()) tellReady();
    }

    void answer(std::wstring answeredRoot, std::wstring name, bool missing) {
        answers.push_back({std::move(answeredRoot), std::move(name), missing});
    }

    void tellReady() {
        if (!closed && ready) ready();
    }
};

FolderLookups::FolderLookups(Exists exists, Ready ready, std::size_t maxWorkers)
    : shared_(std::make_shared<Shared>(std::move(exists), std::move(ready), maxWorkers ? maxWorkers : 1)) {}

FolderLookups::~FolderLookups() {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    shared_->questions.clear();
    shared_->wake.notify_all();
}

void FolderLookups::restart(std::wstring root) {
    std::lock_guard lock(shared_->mutex);
    shared_->root = std::move(root);
    shared_->rootState = RootState::Unknown;
    shared_->questions.clear();
    shared_->wake.notify_all();
}

void FolderLookups::ask(std::wstring name) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->root.empty() || name.empty()) return;
    shared_->questions.push_back(std::move(name));
    addWorkerIfNeeded();
}

std::vector<FolderAnswer> FolderLookups::takeAnswers() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->answers, {});
}

// Called with the lock held.
void FolderLookups::addWorkerIfNeeded() {
    Shared& shared = *shared_;
    if (shared.idle > 0) shared.wake.notify_one();
    // A worker woken but not yet running still counts as idle: more questions
    // than idle workers is what asks for another.
    if (shared.questions.size() <= shared.idle || shared.workers >= shared.maxWorkers) return;
    // No thread to be had: the entries stay drawn as present, which is what
    // they are until known otherwise; a worker that exists takes the
    // question up.
    if (StartDetached([state = shared_] { work(state); }, IfNoThread::GoWithout)) ++shared.workers;
}

void FolderLookups::work(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    while (!s.closed) {
        if (s.questions.empty() || s.rootState == RootState::Asking) {
            ++s.idle;
            s.wake.wait(lock);
            --s.idle;
            continue;
        }
        if (s.rootState == RootState::Unknown) {
            s.rootState = RootState::Asking;
            // A look-up of the root already under way settles it when it returns.
            if (!s.inFlight.contains(s.root)) s.lookUp(lock, s.root);
            continue;
        }
        if (s.rootState == RootState::Missing) {
            // Nothing is under a root that is not there: no look-up for any of
            // them, except a name that is a whole path of its own.
            std::vector<std::wstring> ownPaths;
            for (std::wstring& name : s.questions) {
                if (IsAbsoluteName(name)) ownPaths.push_back(std::move(name));
                else s.answer(s.root, std::move(name), true);
            }
            if (ownPaths.size() < s.questions.size()) s.tellReady();
            s.questions = std::move(ownPaths);
            if (s.questions.empty()) continue;
        }
        std::wstring name = std::move(s.questions.back());
        s.questions.pop_back();
        std::wstring root = s.root;
        // The folder's path as the copy run would look for it; with characters
        // no path may hold the run would not find it either.
        const auto path = SourcePathIfValid(root, name);
        if (!path) {
            s.answer(std::move(root), std::move(name), true);
            s.tellReady();
            continue;
        }
        // Asked again while its look-up is still under way: that one answers it.
        if (s.await(*path, std::move(root), std::move(name))) s.lookUp(lock, *path);
    }
    --s.workers;
}

}  // namespace core
