#include "core/SessionEndReason.h"

#include "core/ProjectNames.h"

namespace core {
namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Cut where no character is split in two: a surrogate pair stays whole or goes.
std::wstring Shortened(std::wstring name) {
    if (name.size() <= SessionEndReasonNameLimit) return name;
    std::size_t keep = SessionEndReasonNameLimit;
    if (IsHighSurrogate(name[keep - 1])) --keep;
    name.resize(keep);
    return name + L"...";
}

}  // namespace

std::wstring SessionEndReason(std::wstring_view projectFileName) {
    if (projectFileName.empty()) return L"Unsaved changes to an untitled project";
    return L"Unsaved changes to project \"" + Shortened(ProjectDisplayName(projectFileName)) + L"\"";
}

}  // namespace core
