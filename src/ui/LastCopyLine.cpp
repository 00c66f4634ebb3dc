#include "ui/LastCopyLine.h"

#include "core/CopyRecord.h"
#include "ui/CopyFollower.h"
#include "win/CopyRecords.h"

namespace ui {

void LastCopyLine::show(const std::wstring& project, const std::vector<std::wstring>& folders) {
    if (!label_) return;
    std::wstring text;
    if (!project.empty()) {
        const auto record = win::ReadCopyRecord(project);
        text = core::LastCopyText(record, SecondsNow(), isFollowed(project));
        const std::wstring differs = core::ProjectDiffersText(record, folders);
        if (!differs.empty()) text += L"; " + differs;
    }
    ::SetWindowTextW(label_, text.c_str());
}

void LastCopyLine::followed(const std::wstring& project, bool following) {
    if (project.empty()) return;
    const std::wstring key = core::RecordKeyName(project);
    int& count = following_[key];
    count += following ? 1 : -1;
    if (count <= 0) following_.erase(key);
}

bool LastCopyLine::isFollowed(const std::wstring& project) const {
    return following_.count(core::RecordKeyName(project)) != 0;
}

}  // namespace ui
