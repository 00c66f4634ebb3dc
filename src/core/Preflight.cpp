#include "core/Preflight.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace core {
namespace {

bool EndsWithSeparator(std::wstring_view path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// base, then folder and name below it, each part after a backslash unless it
// is empty; counted without building the path, which is done only for the
// few paths a warning names.
std::size_t JoinedLength(std::wstring_view base, std::wstring_view folder, std::wstring_view name) {
    std::size_t length = base.size();
    for (const std::wstring_view part : {folder, name}) {
        if (part.empty()) continue;
        if (length != 0 && !(length == base.size() && EndsWithSeparator(base))) ++length;
        length += part.size();
    }
    return length;
}

std::wstring JoinedPath(std::wstring_view base, std::wstring_view folder, std::wstring_view name) {
    std::wstring path(base);
    for (const std::wstring_view part : {folder, name}) {
        if (part.empty()) continue;
        if (!path.empty() && !(path.size() == base.size() && EndsWithSeparator(base))) path += L'\\';
        path += part;
    }
    return path;
}

class Measurement final : public TreeVisitor {
public:
    Measurement(std::wstring_view driveRoot, const Clock& clock, std::chrono::steady_clock::time_point deadline)
        : driveRoot_(driveRoot), clock_(clock), deadline_(deadline) {}

    void startFolder(const std::wstring& source) {
        source_ = source;
        target_ = JoinedPath(driveRoot_, {}, TargetFolderName(source));
        if (target_.size() >= ClassicPathLimit) result_.longTargetPaths.add(target_);
    }

    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        result_.bytes += size;
        ++result_.files;
        if (size >= FatFileSizeLimit) result_.largeFiles.add(JoinedPath(source_, folder, name));
        checkTargetLength(folder, name);
    }
    void folder(std::wstring_view folder, std::wstring_view name) override { checkTargetLength(folder, name); }
    void unreadable(std::wstring_view) override { ++result_.unreadable; }
    bool goOn() override {
        if (result_.complete && clock_.now() >= deadline_) result_.complete = false;
        return result_.complete;
    }

    const TreeMeasure& result() const noexcept { return result_; }

private:
    void checkTargetLength(std::wstring_view folder, std::wstring_view name) {
        if (JoinedLength(target_, folder, name) >= ClassicPathLimit)
            result_.longTargetPaths.add(JoinedPath(target_, folder, name));
    }

    std::wstring_view driveRoot_;
    const Clock& clock_;
    std::chrono::steady_clock::time_point deadline_;
    std::wstring source_;
    std::wstring target_;  // where the copy tool puts the source folder
    TreeMeasure result_;
};

// The target drive's answer, asked on a thread of its own. That thread is
// never joined: it shares the answer with the run and keeps it alive until
// the drive answers, however long after the run that is.
class VolumeAnswer {
public:
    explicit VolumeAnswer(VolumeQuery query) : state_(std::make_shared<State>(std::move(query))) {
        try {
            std::thread([state = state_] { state->answer(); }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: asked here, as long as the drive takes.
            state_->answer();
        }
    }

    // The answer if it comes within `wait`, else an unknown drive.
    VolumeSpace waitFor(std::chrono::milliseconds wait) {
        std::unique_lock lock(state_->mutex);
        state_->answered.wait_for(lock, wait, [this] { return state_->space.has_value(); });
        return state_->space.value_or(VolumeSpace{});
    }

private:
    struct State {
        explicit State(VolumeQuery ask) : query(std::move(ask)) {}

        void answer() {
            VolumeSpace found;
            try {
                found = query();
            } catch (...) {
                // A drive that cannot say is reported as unknown.
            }
            std::lock_guard lock(mutex);
            space = std::move(found);
            answered.notify_all();
        }

        const VolumeQuery query;
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<VolumeSpace> space;
    };

    std::shared_ptr<State> state_;
};

}  // namespace

void NamedPaths::add(std::wstring path) {
    if (first.size() < NamedPathsPerWarning) first.push_back(std::move(path));
    ++count;
}

std::wstring_view TargetFolderName(std::wstring_view sourcePath) noexcept {
    while (EndsWithSeparator(sourcePath)) sourcePath.remove_suffix(1);
    const std::size_t slash = sourcePath.find_last_of(L"\\/:");
    return slash == std::wstring_view::npos ? sourcePath : sourcePath.substr(slash + 1);
}

TreeMeasure MeasureFolders(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           TreeMeasuring& measuring, const Clock& clock, std::chrono::milliseconds bound) {
    Measurement measurement(driveRoot, clock, clock.now() + bound);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0 && !measurement.goOn()) break;
        measurement.startFolder(folders[i]);
        measuring.walk(folders[i], measurement);
        if (!measurement.result().complete) break;
    }
    return measurement.result();
}

PreflightFigures MeasurePreflight(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                                  const Preflight& preflight) {
    const auto started = preflight.clock.now();
    VolumeAnswer volume(preflight.measuring.volumeQuery(std::wstring(driveRoot)));
    PreflightFigures figures;
    figures.measure = MeasureFolders(folders, driveRoot, preflight.measuring, preflight.clock, preflight.bound);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        preflight.bound - (preflight.clock.now() - started));
    figures.volume = volume.waitFor(std::max(left, preflight.volumeGrace));
    return figures;
}

}  // namespace core
