/*
 * Finds the modal windows of a program by polling and answers them through the control helpers.
 * Each attempt lists the owner's windows afresh, and a match is returned as a snapshot of handles
 * and texts that does not follow later changes. Message boxes and file dialogs share a window
 * class, so a visible edit field tells them apart. Answers are posted, so the functions that must
 * leave no dialog behind then wait for its window to be destroyed.
 */
#include "support/Dialogs.h"

#include <algorithm>
#include <optional>

#include "support/Controls.h"

namespace e2e {

namespace {

// Compared with the low 16 bits of the id, so that an id of -1 and one of 65535 both match.
constexpr int MessageBoxTextId = 0xFFFF;
constexpr const wchar_t* DialogClass = L"#32770";

bool isDialog(HWND window) { return classNameOf(window) == DialogClass; }

bool looksLikeMessageBox(HWND window) {
    // A visible edit field means a file dialog or another input dialog, not a message box.
    if (!isDialog(window) || firstVisibleOfClass(window, L"Edit")) return false;
    const auto children = descendants(window);
    return std::any_of(children.begin(), children.end(), [](HWND child) {
        return (::GetDlgCtrlID(child) & 0xFFFF) == MessageBoxTextId && classNameOf(child) == L"Static";
    });
}

std::optional<MessageBoxInfo> findMessageBox(const DialogOwner& owner) {
    // The first match in the order of windows() is taken; further boxes are left unreported.
    for (HWND window : owner.windows()) {
        if (!looksLikeMessageBox(window)) continue;
        MessageBoxInfo box;
        box.hwnd = window;
        box.caption = text(window);
        for (HWND child : descendants(window)) {
            const int id = ::GetDlgCtrlID(child);
            if ((id & 0xFFFF) == MessageBoxTextId && classNameOf(child) == L"Static")
                box.text = text(child);
            else if (classNameOf(child) == L"Button" && ::IsWindowVisible(child))
                box.buttons.push_back({id, text(child)});
        }
        return box;
    }
    return std::nullopt;
}

std::wstring describe(const MessageBoxInfo& box) { return L"[" + box.caption + L"] " + box.text; }

}  // namespace

std::vector<HWND> DialogOwner::windows() const {
    if (pid_) return topLevelWindows(pid_);
    std::vector<HWND> found;
    const auto owner = owner_;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(owner, &pid);
    // Only direct ownership counts. A box opened by a dialog is not found through the main window;
    // pass the dialog itself as the owner.
    for (HWND window : topLevelWindows(pid))
        if (::GetWindow(window, GW_OWNER) == owner) found.push_back(window);
    return found;
}

std::wstring DialogOwner::describe() const {
    return pid_ ? L"process " + std::to_wstring(pid_) : L"window \"" + text(owner_) + L"\"";
}

HWND waitForWindow(const DialogOwner& owner, const std::wstring& caption, Timeout timeout) {
    HWND found = nullptr;
    require(
        [&] {
            // The caption must match exactly, including case.
            for (HWND window : owner.windows())
                if (text(window) == caption) return (found = window) != nullptr;
            return false;
        },
        L"window \"" + caption + L"\" of " + owner.describe(), timeout);
    return found;
}

void waitUntilClosed(HWND window, Timeout timeout) {
    // The test is for destruction, so a window that is merely hidden still counts as open. The
    // class name is read before the wait, while the window can still supply it.
    require([&] { return !::IsWindow(window); }, L"window of class " + classNameOf(window) + L" to close", timeout);
}

std::vector<int> MessageBoxInfo::buttonIds() const {
    std::vector<int> ids;
    for (const auto& button : buttons) ids.push_back(button.id);
    return ids;
}

bool MessageBoxInfo::hasButton(int id) const {
    return std::any_of(buttons.begin(), buttons.end(), [id](const auto& button) { return button.id == id; });
}

MessageBoxInfo waitForMessageBox(const DialogOwner& owner, Timeout timeout) {
    std::optional<MessageBoxInfo> box;
    require([&] { return (box = findMessageBox(owner)).has_value(); }, L"a message box of " + owner.describe(), timeout);
    // Reached only with a value, since require throws when the time runs out.
    return *box;
}

void expectNoMessageBox(const DialogOwner& owner, Timeout within) {
    std::optional<MessageBoxInfo> box;
    // Here a time-out is the good outcome, so a passing call takes the whole span; a longer one
    // slows each test that uses it.
    if (waitFor([&] { return (box = findMessageBox(owner)).has_value(); }, within))
        throw HarnessError(L"Unexpected message box: " + describe(*box));
}

void answer(const MessageBoxInfo& box, int buttonId, Timeout timeout) {
    // Judged by the buttons recorded when the box was found. A Yes/No box ignores Esc, so asking
    // it for IDCANCEL ends in the time-out below.
    if (box.hasButton(buttonId))
        click(::GetDlgItem(box.hwnd, buttonId));
    else if (buttonId == IDCANCEL)
        pressEscape(box.hwnd);
    else
        throw HarnessError(L"Message box " + describe(box) + L" has no button " + std::to_wstring(buttonId));
    waitUntilClosed(box.hwnd, timeout);
}

FileDialog waitForFileDialog(const DialogOwner& owner, Timeout timeout) {
    FileDialog dialog;
    require(
        [&] {
            for (HWND window : owner.windows()) {
                // Neither title nor purpose is checked: a dialog of the program's own with this
                // class and a visible edit field matches too, so callers may want to compare the
                // title.
                if (!isDialog(window)) continue;
                // Searched, not looked up by id: the field sits inside a ComboBoxEx on Windows.
                if (HWND edit = firstVisibleOfClass(window, L"Edit")) {
                    dialog = {window, text(window), edit};
                    return true;
                }
            }
            return false;
        },
        L"a file dialog of " + owner.describe(), timeout);
    return dialog;
}

void choosePath(const FileDialog& dialog, const std::wstring& path) {
    // Sent, not posted, so the whole path is in the field before the click is queued.
    setText(dialog.fileNameEdit, path);
    click(::GetDlgItem(dialog.hwnd, IDOK));
}

void chooseFolder(const FileDialog& dialog, const std::wstring& folder, Timeout timeout) {
    choosePath(dialog, folder);
    // A folder the dialog does not accept keeps it open, and this wait then throws.
    waitUntilClosed(dialog.hwnd, timeout);
}

void cancel(const FileDialog& dialog, Timeout timeout) {
    click(::GetDlgItem(dialog.hwnd, IDCANCEL));
    waitUntilClosed(dialog.hwnd, timeout);
}

}  // namespace e2e
