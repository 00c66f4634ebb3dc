/*
 * Shows the runs handed in by the creator as a table and copies the same table to the clipboard.
 * createControls makes the list and its columns, onDpiChanged gives the columns their widths, and
 * FormCreate writes the caption and fills the rows. Both the list and the copied text get their
 * cells from rows(), which turns each entry into strings. ProjectPath, Runs and CopyFollowed must
 * therefore be set before FormCreate and stay unchanged while the window is open, or the two would
 * differ.
 */
#include "ui/historyForm.h"

#include <commctrl.h>

#include <cwchar>

#include "core/CopyHistoryText.h"
#include "win/Clipboard.h"
#include "win/Controls.h"
#include "win/Layout.h"

namespace ui {
namespace {

constexpr int DesignClientWidth = 760;
constexpr int DesignClientHeight = 360;
constexpr int MinimumClientWidth = 360;
constexpr int MinimumClientHeight = 180;
constexpr int CopyButtonWidth = 100;

// "2026-12-18 11:00:05" in the user's time zone; the form is the same for
// every locale, as the copied text is read by programs too.
std::wstring LocalTimeText(std::int64_t secondsSinceEpoch) {
    constexpr std::int64_t EpochAsFileTime = 116444736000000000LL;  // 1970-01-01 in 100 ns since 1601
    // A FILETIME counts steps of 100 ns, so a second is 10,000,000 of them. Second 0 gives
    // 116444736000000000, and second 1 gives 116444736010000000.
    const auto ticks = static_cast<std::uint64_t>(secondsSinceEpoch * 10000000LL + EpochAsFileTime);
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{}, local{};
    // With no zone passed, the user's current one is used, with the daylight saving that applied
    // on the run's own date. If that conversion fails, the time is shown in UTC.
    if (!::FileTimeToSystemTime(&utc, &universal) || !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        local = universal;
    // A four-digit year makes 19 characters and the terminating null, which fits.
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                  local.wMinute, local.wSecond);
    return text;
}

std::wstring FileNameOf(const std::wstring& path) {
    // Either kind of slash ends the folder part: "D:\Work/a.txt" gives "a.txt". A path without a
    // slash is returned whole, and one that ends in a slash gives an empty name.
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

win::Frame TfrmCopyHistory::frame() const {
    return {HistoryWindowClassName, L"Copy History", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, {DesignClientWidth, DesignClientHeight}, win::DesignSize{MinimumClientWidth, MinimumClientHeight}};
}

void TfrmCopyHistory::createControls() {
    using namespace win;
    HWND self = hwnd();
    caption_ = CreateControl(self, WC_STATICW, L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, HistoryIds::Caption);
    list_ = CreateControl(self, WC_LISTVIEWW, L"", WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS,
                          HistoryIds::Runs, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    HWND copy = CreateControl(self, WC_BUTTONW, L"&Copy as Text", WS_TABSTOP | WS_GROUP, HistoryIds::CopyText);
    HWND close = CreateControl(self, WC_BUTTONW, L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, HistoryIds::Close);

    // The Close button's place is worked out first because the copy button is placed to the left
    // of it. Both are anchored right and bottom, so they keep their distance when the window
    // grows.
    constexpr DesignRect closePlace =
        ButtonBarButton(DesignClientHeight - ButtonBarHeight, DesignClientWidth - ButtonBarSpacing);
    AnchorLayout& places = layout();
    places.add(caption_, {10, 10, DesignClientWidth - 20, 17}, AnchorLeft | AnchorTop | AnchorRight);
    // The list starts at 31 and its height is what remains above the button bar, so the two meet
    // without overlapping.
    places.add(list_, {8, 31, DesignClientWidth - 16, DesignClientHeight - ButtonBarHeight - 31},
               AnchorAll);
    places.add(copy, ButtonLeftOf(closePlace, CopyButtonWidth), AnchorRight | AnchorBottom);
    places.add(close, closePlace, AnchorRight | AnchorBottom);

    const auto& columns = core::HistoryColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW column{};
        // LVCF_WIDTH is left out, as the widths depend on the scale. onDpiChanged sets them and
        // needs these columns to exist by then.
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[i].number ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.pszText = const_cast<wchar_t*>(columns[i].caption);
        column.iSubItem = static_cast<int>(i);
        ListView_InsertColumn(list_, static_cast<int>(i), &column);
    }
}

void TfrmCopyHistory::FormCreate() {
    const std::wstring name = FileNameOf(ProjectPath);
    // The untitled case is tested first, as there is no file name to put into the other two texts.
    const std::wstring text = ProjectPath.empty() ? L"An untitled project has no history: save it, then copy it"
                              : Runs.empty()      ? L"No runs of " + name + L" yet"
                                                  : L"Runs of " + name + L", newest first";
    ::SetWindowTextW(caption_, text.c_str());
    // Kept in a variable because the items below point into these strings until the list has taken
    // each text.
    const auto cells = rows();
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(column);
            item.pszText = const_cast<wchar_t*>(cells[row][column].c_str());
            // Column 0 creates the row; the other columns can only be set on a row that exists.
            // The list has no sort style, so a row's index stays its position in Runs.
            if (column == 0)
                ListView_InsertItem(list_, &item);
            else
                ListView_SetItem(list_, &item);
        }
    }
    // The newest run is where the keyboard starts.
    if (!cells.empty()) ListView_SetItemState(list_, 0, LVIS_FOCUSED, LVIS_FOCUSED);
}

void TfrmCopyHistory::onDpiChanged(int dpi) {
    const auto& columns = core::HistoryColumns();
    // Sets every width again from its design value, so rounding does not add up over several
    // changes of scale. A width of 100 becomes 150 at 144 DPI.
    for (std::size_t i = 0; i < columns.size(); ++i)
        ListView_SetColumnWidth(list_, static_cast<int>(i), win::Scale(columns[i].width, dpi));
}

std::vector<std::vector<std::wstring>> TfrmCopyHistory::rows() const {
    std::vector<std::vector<std::wstring>> cells;
    // Relies on Runs being newest first. With CopyFollowed set and runs that are ended, open,
    // open, the flags passed on are false, true, false. A run whose tool never started does not
    // count as open and leaves the mark to an older one.
    bool runningSeen = false;
    for (const core::CopyHistoryEntry& run : Runs) {
        // Only the newest run whose end is missing can be the one followed now.
        const bool open = run.toolStarted && !run.run.ended;
        cells.push_back(core::HistoryCells(run, open && CopyFollowed && !runningSeen, LocalTimeText));
        runningSeen = runningSeen || open;
    }
    return cells;
}

std::wstring TfrmCopyHistory::tabText() const { return core::HistoryTabText(rows()); }

void TfrmCopyHistory::HistoryDialogButtonsClickCopy() { win::SetClipboardText(hwnd(), tabText()); }

void TfrmCopyHistory::onCommand(int id, int /*notification*/, HWND /*control*/) {
    switch (id) {
    case HistoryIds::CopyText:
        HistoryDialogButtonsClickCopy();
        return;
    case HistoryIds::Close:
        endModal(IDCANCEL);
        return;
    }
}

LRESULT TfrmCopyHistory::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == list_ && header->code == LVN_KEYDOWN) {
            const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
            // A negative key state means the key is down. AltGr is reported as Ctrl and Alt
            // together, so the test for Alt keeps AltGr+C from copying. Shift is not looked at, so
            // Ctrl+Shift+C copies too.
            if (key->wVKey == 'C' && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0) {
                HistoryDialogButtonsClickCopy();
                return 0;
            }
        }
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
