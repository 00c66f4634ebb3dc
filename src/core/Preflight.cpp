#include "core/Preflight.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/DetachedWork.h"
#include "core/FolderPaths.h"
#include "core/TextCase.h"
#include "core/Trace.h"

namespace core {
namespace {

// What a walk of the listed folders shares with the run that waits for it:
// the figures so far, handed over each time the walk asks whether to go on,
// and whether the run has gone on without it.
struct WalkProgress {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool leftBehind = false;
    TreeMeasure published;
};

class Measurement final : public TreeVisitor {
public:
    Measurement(std::wstring driveRoot, const Clock& clock, std::chrono::steady_clock::time_point deadline,
                WalkProgress* progress = nullptr)
        : driveRoot_(std::move(driveRoot)), clock_(clock), deadline_(deadline), progress_(progress) {}

    // `listings`: how many times the folder is listed.
    void startFolder(const std::wstring& source, std::size_t listings) {
        source_ = source;
        target_ = TargetFolderPath(driveRoot_, source);
        if (target_.size() >= ClassicFolderPathLimit) result_.longTargetFolders.add(target_);
        listings_ = listings;
        bytesBefore_ = result_.bytes;
        filesBefore_ = result_.files;
        roundedBefore_ = result_.clusterRounded;
    }
    void endFolder() {
        if (listings_ < 2) return;
        const std::uint64_t again = listings_ - 1;
        RepeatedFolders& repeated = result_.repeated;
        repeated.listings += again;
        repeated.bytes += again * (result_.bytes - bytesBefore_);
        repeated.files += again * (result_.files - filesBefore_);
        for (std::size_t step = 0; step < ClusterSizeSteps; ++step)
            repeated.clusterRounded[step] += again * (result_.clusterRounded[step] - roundedBefore_[step]);
    }

    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        result_.bytes += size;
        ++result_.files;
        for (std::size_t step = 0; step < ClusterSizeSteps; ++step) {
            const std::uint64_t cluster = SmallestCluster << step;
            result_.clusterRounded[step] += (size + cluster - 1) & ~(cluster - 1);
        }
        // Paths are counted for every entry but built only for the few a warning names.
        if (size >= FatFileSizeLimit) result_.largeFiles.add(JoinPath({source_, folder, name}));
        if (JoinedLength({target_, folder, name}) >= ClassicPathLimit)
            result_.longTargetPaths.add(JoinPath({target_, folder, name}));
    }
    void folder(std::wstring_view folder, std::wstring_view name) override {
        if (JoinedLength({target_, folder, name}) >= ClassicFolderPathLimit)
            result_.longTargetFolders.add(JoinPath({target_, folder, name}));
    }
    void unreadable(std::wstring_view) override { ++result_.unreadable; }
    // Once the run has gone on without the walk, the clock is not read
    // again: it may be gone. The check and the reading are one step under
    // the lock for that reason.
    bool goOn() override {
        if (!progress_) return goOnUntilDeadline();
        std::lock_guard lock(progress_->mutex);
        if (progress_->leftBehind) result_.complete = false;
        else goOnUntilDeadline();
        progress_->published = result_;
        return result_.complete;
    }
    // Hands over the final figures.
    void end() {
        if (!progress_) return;
        std::lock_guard lock(progress_->mutex);
        progress_->published = result_;
        progress_->done = true;
        progress_->ended.notify_all();
    }

    const TreeMeasure& result() const noexcept { return result_; }

private:
    bool goOnUntilDeadline() {
        if (result_.complete && clock_.now() >= deadline_) result_.complete = false;
        return result_.complete;
    }

    std::wstring driveRoot_;
    const Clock& clock_;
    std::chrono::steady_clock::time_point deadline_;
    WalkProgress* progress_;
    std::wstring source_;
    std::wstring target_;  // where the copy tool puts the source folder
    std::size_t listings_ = 1;
    std::uint64_t bytesBefore_ = 0;
    std::uint64_t filesBefore_ = 0;
    ClusterRoundedSizes roundedBefore_{};
    TreeMeasure result_;
};

// A path as the file system compares it: letter case folded, either slash
// the same, trailing separators ignored.
std::wstring ComparablePath(std::wstring_view path) {
    while (!path.empty() && IsPathSeparator(path.back())) path.remove_suffix(1);
    std::wstring folded;
    folded.reserve(path.size());
    for (const wchar_t c : path) folded += c == L'/' ? L'\\' : FoldCase(c);
    return folded;
}

// Each folder once, in list order, with how many times it is listed.
struct DistinctFolder {
    std::wstring path;
    std::size_t listings = 1;
};

std::vector<DistinctFolder> DistinctFolders(const std::vector<std::wstring>& folders) {
    std::vector<DistinctFolder> distinct;
    distinct.reserve(folders.size());
    std::unordered_map<std::wstring, std::size_t> seen;
    for (const std::wstring& folder : folders) {
        const auto [at, added] = seen.try_emplace(ComparablePath(folder), distinct.size());
        if (added) distinct.push_back({folder, 1});
        else ++distinct[at->second].listings;
    }
    return distinct;
}

std::vector<std::vector<std::wstring>> SameTargetFolder(const std::vector<DistinctFolder>& folders) {
    std::unordered_map<std::wstring, std::size_t> groupOf;
    std::vector<std::vector<std::wstring>> groups;
    for (const DistinctFolder& folder : folders) {
        const auto [at, added] = groupOf.try_emplace(ComparablePath(TargetFolderName(folder.path)), groups.size());
        if (added) groups.emplace_back();
        groups[at->second].push_back(folder.path);
    }
    std::erase_if(groups, [](const std::vector<std::wstring>& group) { return group.size() < 2; });
    return groups;
}

void Walk(const std::vector<DistinctFolder>& folders, const TreeWalk& walk, Measurement& measurement) {
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0 && !measurement.goOn()) break;
        measurement.startFolder(folders[i].path, folders[i].listings);
        walk(folders[i].path, measurement);
        measurement.endFolder();
        if (!measurement.result().complete) break;
    }
    measurement.end();
}

// The target drive's answer, asked on a thread of its own. That thread is
// never joined: it holds the promise, and the drive's answer is dropped with
// it when nobody waits any more, however long after the run that comes.
class VolumeAnswer {
public:
    explicit VolumeAnswer(VolumeQuery query) {
        std::promise<VolumeSpace> promise;
        answer_ = promise.get_future();
        // No thread to be had: asked here, as long as the drive takes.
        (void)StartDetached(
            [query = std::move(query), promise = std::move(promise)]() mutable {
                VolumeSpace found;
                try {
                    found = query();
                } catch (...) {
                    // A drive that cannot say is reported as unknown.
                    TraceCaught(L"Asking the target drive for its room");
                }
                promise.set_value(std::move(found));
            },
            IfNoThread::RunHere);
    }

    // The answer if it comes within `wait`, else an unknown drive; asked once.
    VolumeSpace waitFor(std::chrono::milliseconds wait) {
        if (answer_.wait_for(wait) != std::future_status::ready) return {};
        return answer_.get();
    }

private:
    std::future<VolumeSpace> answer_;
};

}  // namespace

void NamedPaths::add(std::wstring path) {
    if (first.size() < NamedPathsPerWarning) first.push_back(std::move(path));
    ++count;
}

std::uint64_t SizeOnDrive(const ClusterRoundedSizes& rounded, std::uint64_t bytes,
                          std::optional<std::uint64_t> clusterBytes) noexcept {
    if (!clusterBytes || *clusterBytes < SmallestCluster) return bytes;
    std::size_t step = 0;
    while (step + 1 < ClusterSizeSteps && (SmallestCluster << (step + 1)) <= *clusterBytes) ++step;
    return rounded[step];
}

TreeMeasure MeasureFolders(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           TreeMeasuring& measuring, const Clock& clock, std::chrono::milliseconds bound) {
    const std::vector<DistinctFolder> distinct = DistinctFolders(folders);
    Measurement measurement(std::wstring(driveRoot), clock, clock.now() + bound);
    const auto walkOne = [&measuring](const std::wstring& folder, TreeVisitor& visitor) {
        measuring.walk(folder, visitor);
    };
    Walk(distinct, walkOne, measurement);
    TreeMeasure measure = measurement.result();
    measure.sameTargetFolder = SameTargetFolder(distinct);
    return measure;
}

PreflightFigures MeasurePreflight(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                                  const Preflight& preflight) {
    const auto started = preflight.clock.now();
    VolumeAnswer volume(preflight.measuring.volumeQuery(std::wstring(driveRoot)));
    auto distinct = std::make_shared<const std::vector<DistinctFolder>>(DistinctFolders(folders));
    auto progress = std::make_shared<WalkProgress>();
    // The walk may outlive this call: it holds its own share of everything
    // but the clock, which it stops reading once it is left behind.
    auto walkAll = [progress, distinct, walk = preflight.measuring.treeWalk(), root = std::wstring(driveRoot),
                    clock = &preflight.clock, deadline = started + preflight.bound] {
        Measurement measurement(root, *clock, deadline, progress.get());
        try {
            Walk(*distinct, walk, measurement);
        } catch (...) {
            // A walk that fails is reported with what it had measured.
            TraceCaught(L"Measuring the source folders");
            std::lock_guard lock(progress->mutex);
            progress->published = measurement.result();
            progress->published.complete = false;
            progress->done = true;
            progress->ended.notify_all();
        }
    };
    // No thread to be had: walked here, as long as it takes.
    (void)StartDetached(walkAll, IfNoThread::RunHere);

    PreflightFigures figures;
    {
        std::unique_lock lock(progress->mutex);
        if (!progress->ended.wait_for(lock, preflight.bound + preflight.walkGrace, [&] { return progress->done; })) {
            progress->leftBehind = true;
            progress->published.complete = false;
        }
        figures.measure = progress->published;
    }
    figures.measure.sameTargetFolder = SameTargetFolder(*distinct);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        preflight.bound - (preflight.clock.now() - started));
    figures.volume = volume.waitFor(std::max(left, preflight.volumeGrace));
    return figures;
}

}  // namespace core
