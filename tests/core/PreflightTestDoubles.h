#pragma once
// A folder tree and a clock in memory for the pre-flight's tests.

#include <chrono>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/Preflight.h"

namespace core::testing {

// Each walked folder's entries in listing order, as the machine's walk
// reports them: a folder's own entries, then what is below them.
class FakeTree final : public TreeMeasuring {
public:
    struct Entry {
        std::wstring folder;  // below the walked folder
        std::wstring name;
        std::uint64_t size = 0;
        enum Kind { File, Folder, Unreadable } kind = File;
    };
    std::map<std::wstring, std::vector<Entry>> trees;
    VolumeSpace space{std::uint64_t{1} << 40, L"NTFS"};
    // When valid, the drive answers only once it is ready, as a drive whose
    // server is slow or gone does.
    std::shared_future<void> answerWhen;
    std::vector<std::wstring>* events = nullptr;  // "walk <folder>" and "volume <root>" (when asked) when set
    // When valid, the walk of `hangIn` stops inside one call until it is
    // ready, as one call on a share that stops answering does.
    std::wstring hangIn;
    std::shared_future<void> hangUntil;

    void walk(const std::wstring& folder, TreeVisitor& visitor) override {
        if (events) events->push_back(L"walk " + folder);
        if (folder == hangIn && hangUntil.valid()) hangUntil.wait();
        bool first = true;
        for (const Entry& entry : trees[folder]) {
            // As the machine's walk does it: asked before each listing but the first.
            if (entry.kind == Entry::Folder && !first && !visitor.goOn()) return;
            first = false;
            if (entry.kind == Entry::File) visitor.file(entry.folder, entry.name, entry.size);
            if (entry.kind == Entry::Folder) visitor.folder(entry.folder, entry.name);
            if (entry.kind == Entry::Unreadable) visitor.unreadable(entry.folder);
        }
    }
    TreeWalk treeWalk() override {
        return [tree = *this](const std::wstring& folder, TreeVisitor& visitor) mutable { tree.walk(folder, visitor); };
    }
    VolumeQuery volumeQuery(const std::wstring& driveRoot) override {
        if (events) events->push_back(L"volume " + driveRoot);
        return [space = space, answerWhen = answerWhen] {
            if (answerWhen.valid()) answerWhen.wait();
            return space;
        };
    }
};

// A clock that moves on by a step each time it is read.
class SteppingClock final : public Clock {
public:
    explicit SteppingClock(std::chrono::milliseconds step) : step_(step) {}
    std::chrono::steady_clock::time_point now() const override {
        const auto now = std::chrono::steady_clock::time_point{} + step_ * reads_;
        ++reads_;
        return now;
    }

private:
    std::chrono::milliseconds step_;
    mutable long reads_ = 0;
};

}  // namespace core::testing
