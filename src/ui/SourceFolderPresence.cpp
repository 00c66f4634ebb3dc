/*
 * Drawing drives the look-ups: asking whether an entry is missing returns what is known now and,
 * the first time, queues a question for the workers. Their answers wait until one task in the
 * window's queue takes them, updates the known state and invalidates the entries that changed,
 * which draws them again. The known answers and the set of names asked are used without a lock, so
 * they belong to the window's thread; only the announced flag is shared with the workers.
 */
#include "ui/SourceFolderPresence.h"

#include <utility>
#include <vector>

#include "win/ScopeExit.h"

namespace ui {
namespace {

COLORREF blend(COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

std::wstring itemText(const DRAWITEMSTRUCT& item) {
    // The length leaves out the terminating null that LB_GETTEXT also writes, hence one character
    // more in the buffer, cut off again afterwards.
    const LRESULT length = ::SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace

SourceFolderPresence::SourceFolderPresence(FolderExists folderExists) : folderExists_(std::move(folderExists)) {}

core::FolderLookups& SourceFolderPresence::lookups() {
    if (!lookups_) {
        // The callback copies the sender as it is now, so attach has to come before the first
        // question. Only the worker that turns the flag from false to true queues a task.
        lookups_ = std::make_unique<core::FolderLookups>(
            folderExists_, [results = results_, announced = announced_, this] {
                // The task runs on the window's thread, which owns this object.
                if (!announced->exchange(true)) (void)results.send([this] { takeAnswers(list_); });
            });
        // A refresh made before this object existed could only store the root, so it is passed on
        // here.
        lookups_->restart(root_);
    }
    return *lookups_;
}

void SourceFolderPresence::refresh(std::wstring root) {
    // Must be compared before the new root is moved in. Nothing is redrawn here: entries are asked
    // about again when they are next drawn.
    if (root != root_) missing_.clear();
    root_ = std::move(root);
    asked_.clear();
    paused_ = false;
    if (lookups_) lookups_->restart(root_);
}

void SourceFolderPresence::start(HWND list) {
    if (std::exchange(started_, true)) return;
    ::InvalidateRect(list, nullptr, FALSE);
}

bool SourceFolderPresence::isMissing(const std::wstring& name) {
    if (!started_ || root_.empty() || name.empty()) return false;
    // The insertion succeeds only for a name not yet asked about, so repeated drawing does not
    // repeat the question.
    if (!paused_ && asked_.insert(name).second) lookups().ask(name);
    const auto known = missing_.find(name);
    return known != missing_.end() && known->second;
}

void SourceFolderPresence::takeAnswers(HWND list) {
    if (!lookups_) return;
    // Cleared before taking: an answer that comes after the take announces itself again.
    announced_->store(false);
    std::vector<std::wstring> changed;
    for (core::FolderAnswer& answer : lookups_->takeAnswers()) {
        if (answer.root != root_) continue;  // for a root typed over since
        // A first answer of "present" changes nothing on screen, a first "missing" does; later
        // answers count only when they differ from the one before.
        auto [known, added] = missing_.try_emplace(answer.name, answer.missing);
        // Until its first answer an entry is drawn as present.
        const bool looksDifferent = added ? answer.missing : known->second != answer.missing;
        known->second = answer.missing;
        if (looksDifferent) changed.push_back(std::move(answer.name));
    }
    // Many at once (a root found missing): one repaint of what is in sight.
    constexpr std::size_t ManyEntries = 32;
    if (changed.size() > ManyEntries) {
        ::InvalidateRect(list, nullptr, FALSE);
        return;
    }
    // Positions may have shifted since the question was asked, so each entry is found again by
    // name; one removed meanwhile is skipped.
    for (const std::wstring& name : changed) {
        const LRESULT position =
            ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        RECT area{};
        if (position != LB_ERR &&
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&area)) != LB_ERR)
            ::InvalidateRect(list, &area, FALSE);
    }
}

void DrawSourceItem(const DRAWITEMSTRUCT& item, bool missing) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    // The list's own font, whatever the DC was handed over with.
    const int saved = ::SaveDC(dc);
    auto restore = win::ScopeExit([&] { ::RestoreDC(dc, saved); });
    if (auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0))) ::SelectObject(dc, font);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &area, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An empty list with the focus is drawn with item -1: it has no text, but still gets its
    // background and focus rectangle.
    if (item.itemID != static_cast<UINT>(-1)) {
        COLORREF color = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        if (missing)
            color = selected ? blend(::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_HIGHLIGHT))
                             : ::GetSysColor(COLOR_GRAYTEXT);
        const std::wstring text = itemText(item);
        RECT textArea = area;
        // Two pixels at 96 DPI, so 3 at 144.
        textArea.left += ::MulDiv(2, static_cast<int>(::GetDpiForWindow(item.hwndItem)), 96);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, color);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) ::DrawFocusRect(dc, &area);
}

}  // namespace ui
