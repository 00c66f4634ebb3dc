#include "ui/LastCopyLine.h"

#include "core/CopyRecord.h"
#include "ui/CopyFollower.h"
#include "win/CopyRecords.h"

namespace ui {

void LastCopyLine::show(const std::wstring& project) {
    if (!label_) return;
    const std::wstring text =
        project.empty() ? std::wstring() : core::LastCopyText(win::ReadCopyRecord(project), SecondsNow(), isFollowed(project));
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
