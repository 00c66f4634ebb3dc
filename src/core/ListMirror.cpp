#include "core/ListMirror.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

// Up to this many insertions are put in place one by one; more are replayed
// together, which costs a pass over the whole list however few they are.
constexpr std::size_t FewInsertions = 16;

// The free places of a list being filled, counted by a Fenwick tree so that
// the k-th free one is found in log time.
class FreePlaces {
public:
    // Every place free: the node for i (1-based) covers the lowest set bit of i.
    explicit FreePlaces(std::size_t count) : tree_(count + 1) {
        for (std::size_t i = 1; i <= count; ++i) tree_[i] = i & (~i + 1);
        while (highBit_ * 2 <= count) highBit_ *= 2;
    }

    // Takes the free place that has `before` free places ahead of it.
    std::size_t take(std::size_t before) {
        std::size_t node = 0;
        for (std::size_t step = highBit_; step != 0; step /= 2) {
            if (node + step < tree_.size() && tree_[node + step] <= before) {
                node += step;
                before -= tree_[node];
            }
        }
        for (std::size_t i = node + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
        return node;  // 0-based: the place after the last node wholly before it
    }

private:
    std::vector<std::size_t> tree_;
    std::size_t highBit_ = 1;
};

}  // namespace

void ListMirror::inserted(std::size_t position, std::wstring entry) {
    pending_.push_back(Insertion{std::min(position, size()), std::move(entry)});
}

void ListMirror::erased(std::size_t position) {
    settle();
    if (position < settled_.size()) settled_.erase(settled_.begin() + static_cast<std::ptrdiff_t>(position));
}

void ListMirror::clear() noexcept {
    settled_.clear();
    pending_.clear();
}

const std::vector<std::wstring>& ListMirror::entries() {
    settle();
    return settled_;
}

void ListMirror::settle() {
    if (pending_.empty()) return;
    // The one allocation for the entries put in place one by one comes first:
    // moving entries cannot fail, so a lack of memory leaves the copy as it
    // was rather than half settled.
    if (settled_.capacity() < size()) settled_.reserve(std::max(size(), 2 * settled_.capacity()));
    // Entries that went in at the end, as a fill in the list's own order
    // (opening a project this program saved) makes them, need no placing.
    std::size_t appended = 0;
    while (appended < pending_.size() && pending_[appended].position == settled_.size())
        settled_.push_back(std::move(pending_[appended++].entry));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(appended));
    if (pending_.size() <= FewInsertions) {
        for (Insertion& insertion : pending_)
            settled_.insert(settled_.begin() + static_cast<std::ptrdiff_t>(insertion.position),
                            std::move(insertion.entry));
    } else {
        replayInsertions();
    }
    pending_.clear();
}

// Backwards from the last insertion, each entry's final place is the free
// place with as many free places before it as its position counted when it
// went in: the entries inserted later, which took their places already, are
// exactly the ones that moved it along. The settled entries then fill the
// places left, in their order (as if each had been appended in turn).
void ListMirror::replayInsertions() {
    const std::size_t total = size();
    std::vector<std::wstring> placed(total);
    std::vector<bool> taken(total);
    FreePlaces free(total);
    for (std::size_t i = pending_.size(); i-- > 0;) {
        const std::size_t place = free.take(pending_[i].position);
        placed[place] = std::move(pending_[i].entry);
        taken[place] = true;
    }
    std::size_t next = 0;
    for (std::size_t place = 0; place < total; ++place)
        if (!taken[place]) placed[place] = std::move(settled_[next++]);
    settled_ = std::move(placed);
}

}  // namespace core
