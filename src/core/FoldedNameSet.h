#pragma once
// A list's names with their letter case folded as the duplicate rule folds it
// (FoldCase), for looking up many names at once: a drop of thousands of
// folders asks once per folder, so each question must not read the list again.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace core {

class FoldedNameSet {
public:
    explicit FoldedNameSet(const std::vector<std::wstring>& names);
    // Adds the name unless a name equal to it, letter case ignored, is there
    // already; true when it was added.
    bool insert(std::wstring_view name);
    // A name equal to it, letter case ignored, is there.
    bool contains(std::wstring_view name) const;

private:
    std::unordered_set<std::wstring> folded_;
};

}  // namespace core
