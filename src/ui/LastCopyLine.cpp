#include "ui/LastCopyLine.h"

#include "core/CopyRecordText.h"
#include "ui/CopyFollower.h"
#include "win/Controls.h"
#include "win/CopyRecords.h"
#include "win/Layout.h"

namespace ui {

// Longer tooltips wrap at this width (96-DPI pixels).
constexpr int TipDesignWidth = 480;

void LastCopyLine::attach(HWND owner, HWND label) {
    label_ = label;
    tip_.attach(owner, label);
}

void LastCopyLine::show(const std::wstring& project, const ListedFolders& folders) {
    if (!label_) return;
    project_ = project;
    record_ = project.empty() ? std::nullopt : win::ReadCopyRecord(project);
    compose(folders);
}

void LastCopyLine::foldersChanged(const std::wstring& project, const ListedFolders& folders) {
    if (project != project_) return show(project, folders);
    if (label_) compose(folders);
}

void LastCopyLine::compose(const ListedFolders& folders) {
    line_ = core::NamedLine{{L""}, L""};
    if (!project_.empty()) {
        line_ = core::LastCopyNamedLine(record_, SecondsNow(), isFollowed(project_));
        // Without a record there is no copy for the folders to differ from.
        const std::wstring differs = record_ ? core::ProjectDiffersText(record_, folders()) : std::wstring();
        if (!differs.empty()) line_.around.back() += L"; " + differs;
    }
    const std::wstring text = line_.whole();
    ::SetWindowTextW(label_, text.c_str());
    tip_.setText(text);
    ::InvalidateRect(label_, nullptr, TRUE);
}

void LastCopyLine::laidOut(int dpi) {
    tip_.setWidth(win::Scale(TipDesignWidth, dpi));
    if (label_) ::InvalidateRect(label_, nullptr, TRUE);
}

void LastCopyLine::draw(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    win::SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(label_, WM_GETFONT, 0, 0)));
    RECT area = item.rcItem;
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));  // the main window's background
    const auto measure = [dc](std::wstring_view text) { return win::TextWidth(dc, text); };
    const std::wstring shown = core::FitNamedLine(line_, area.right - area.left, measure);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // Narrower than even the words: the end is cut as a last resort.
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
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
