#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace core {

// The program's own copy of a list control's entries, kept from what the
// control reports as it changes: the position it gave each new entry, the
// position of each removed one. Reading every entry then costs no call to
// the control, where asking it costs two messages per entry, most of a large
// save's time under Wine.
//
// An entry is only recorded as it arrives, so a sorted fill of N entries
// costs N appends; the entries are put in list order when next read, in time
// N log N, however the positions fell.
class ListMirror {
public:
    // The control put this entry at this position (0 to size(); beyond the
    // end counts as the end).
    void inserted(std::size_t position, std::wstring entry);
    // The control removed the entry at this position (none beyond the end).
    void erased(std::size_t position);
    void clear() noexcept;

    std::size_t size() const noexcept { return settled_.size() + pending_.size(); }
    // Every entry, in the control's order.
    const std::vector<std::wstring>& entries();

private:
    struct Insertion {
        std::size_t position;  // in the list as it was then
        std::wstring entry;
    };

    void settle();
    void replayInsertions();

    std::vector<std::wstring> settled_;  // in list order, before the pending insertions
    std::vector<Insertion> pending_;     // in the order they happened
};

}  // namespace core
