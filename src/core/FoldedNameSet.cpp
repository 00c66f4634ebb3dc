/*
 * Keeps only folded copies of the names and folds each name it is asked about the same way, so
 * plain equality ignores letter case; duplicates collapse into one entry and original spellings
 * are lost.
 */
#include "core/FoldedNameSet.h"

#include "core/TextCase.h"

namespace core {
namespace {

std::wstring Folded(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded) c = FoldCase(c);
    return folded;
}

}  // namespace

FoldedNameSet::FoldedNameSet(const std::vector<std::wstring>& names) {
    folded_.reserve(names.size());
    for (const std::wstring& name : names) folded_.insert(Folded(name));
}

bool FoldedNameSet::insert(std::wstring_view name) { return folded_.insert(Folded(name)).second; }

bool FoldedNameSet::contains(std::wstring_view name) const { return folded_.contains(Folded(name)); }

}  // namespace core
