/*
 * Tells in a label how a project's copies stand, with the same text in full as its tooltip. show()
 * reads the stored records and interval, compose() turns them into lines_, and draw() fits those
 * lines to the label's size when it is painted. attach() has to come first. followed() changes
 * only the counts, so its effect appears with the next show() or foldersChanged().
 */
#include "ui/LastCopyLine.h"

#include <algorithm>

#include "core/WallClock.h"
#include "core/CopyLines.h"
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
    drives_ = project.empty() ? std::vector<core::CopyRecord>{} : win::ReadDriveRecords(project);
    interval_ = project.empty() ? core::CopyInterval{} : win::ReadCopyInterval(project);
    compose(folders);
}

// For the same project the records read by show() are used again, so a change of folders costs no
// new read; a record stored since then appears only after another show().
void LastCopyLine::foldersChanged(const std::wstring& project, const ListedFolders& folders) {
    if (project != project_) return show(project, folders);
    if (label_) compose(folders);
}

void LastCopyLine::compose(const ListedFolders& folders) {
    lines_ = {core::NamedLine{{L""}, L""}};
    if (!project_.empty()) {
        lines_ = core::ProjectCopyLines(drives_, interval_, core::SecondsNow(), isFollowed(project_));
        // Without a record there is no copy for the folders to differ from.
        const auto last = drives_.empty() ? std::nullopt : std::optional<core::CopyRecord>(drives_.front());
        // folders() is called only when there is a record to compare with.
        const std::wstring differs = last ? core::ProjectDiffersText(last, folders()) : std::wstring();
        if (!differs.empty()) lines_.front().around.back() += L"; " + differs;
    }
    const std::wstring text = core::WholeLines(lines_);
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
    // Selected before anything is measured: the row height and the text widths both depend on the
    // font in the DC.
    win::SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(label_, WM_GETFONT, 0, 0)));
    const RECT area = item.rcItem;
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));  // the main window's background
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // At least 1, because the height is divided by it and the metrics stay zero if they cannot be
    // read.
    const int rowHeight = std::max<int>(1, metrics.tmHeight);
    const int height = area.bottom - area.top;
    // A height of 40 with rows of 16 gives room for 2 rows; a height of 10 would give 0 and is
    // raised to 1.
    const auto rows = core::LinesInRows(lines_, static_cast<std::size_t>(std::max(1, height / rowHeight)), drives_.size() > 1);
    const auto measure = [dc](std::wstring_view text) { return win::TextWidth(dc, text); };
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    // The rows stand in the middle of the control, as one line stands beside the buttons' texts.
    int top = area.top + (height - static_cast<int>(rows.size()) * rowHeight) / 2;
    // Two rows of 16 in a height of 40 start 4 below the top. One row of 16 in a height of 10
    // would start 3 above it, so each place is clamped to the area.
    for (const core::NamedLine& row : rows) {
        const std::wstring shown = core::FitNamedLine(row, area.right - area.left, measure);
        RECT place{area.left, std::max<LONG>(area.top, top), area.right, std::min<LONG>(area.bottom, top + rowHeight)};
        // Narrower than even the words: the end is cut as a last resort.
        ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &place,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        top += rowHeight;
    }
}

// Counts followers per record key: with two on one project, the first to end leaves 1 and the
// project still counts as followed. At 0 or below the entry is erased, since isFollowed() asks
// only whether the key is there.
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
