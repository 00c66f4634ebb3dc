/*
 * Reads and operates windows of another process by window messages. Queries go through
 * sendBounded, which waits for the answer, while clicks, commands, keys and parent notifications
 * go through post, which returns once the message is queued. After a posted action the caller must
 * therefore wait for its effect before checking it. List and combo boxes share one set of helpers,
 * steered by a table of message numbers. A message that cannot be delivered or answered ends in a
 * HarnessError.
 */
#include "support/Controls.h"

namespace e2e {

namespace {

// A hung program must not hang the test: every sent message has a limit.
LRESULT sendBounded(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    // The return value tells whether the call succeeded and result holds the window's answer, so
    // an answer of 0 is not taken for a failure.
    if (!::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
        throw HarnessError(lastErrorText(L"Message 0x" + std::to_wstring(message) + L" to window of class " +
                                         classNameOf(window) + L" got no answer"));
    // The signed type matters: LB_ERR and CB_ERR arrive as -1, and callers test for negative
    // values.
    return static_cast<LRESULT>(result);
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!::PostMessageW(window, message, wParam, lParam))
        throw HarnessError(lastErrorText(L"Cannot post message " + std::to_wstring(message)));
}

std::wstring itemText(HWND window, UINT lengthMessage, UINT textMessage, int index) {
    // The length excludes the terminator and is negative when the index is out of range.
    const auto length = sendBounded(window, lengthMessage, static_cast<WPARAM>(index));
    if (length < 0) throw HarnessError(L"No item " + std::to_wstring(index));
    // The control writes a terminator too. For "Alpha" the length is 5, the buffer holds 6, and
    // the resize to the 5 copied characters drops the terminator.
    std::wstring item(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = sendBounded(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
    // An item that disappears between the two messages gives an empty string.
    item.resize(copied < 0 ? 0 : static_cast<size_t>(copied));
    return item;
}

void notifyParent(HWND control, WORD code) {
    // The low word carries the control's id and the high word the notification code. Posting keeps
    // a handler that opens a modal window from blocking the test.
    post(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// The messages that read and select the items of a list box or a combo box.
struct ItemMessages {
    UINT count, textLength, text, setSelection;
    WORD selectionChanged;
    const wchar_t* kind;
};
// The list box and combo box message numbers differ, so the table must match the class of the box
// it is used on.
constexpr ItemMessages ListBoxMessages{LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_SETCURSEL, LBN_SELCHANGE, L"List box"};
constexpr ItemMessages ComboBoxMessages{CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SETCURSEL, CBN_SELCHANGE,
                                        L"Combo box"};

std::vector<std::wstring> itemsOf(HWND box, const ItemMessages& messages) {
    std::vector<std::wstring> items;
    // The count is read once. An error count of -1 skips the loop and gives an empty list.
    for (int i = 0, n = static_cast<int>(sendBounded(box, messages.count)); i < n; ++i)
        items.push_back(itemText(box, messages.textLength, messages.text, i));
    return items;
}

// Selects as a click does: the selection set, then the parent told.
void selectItem(HWND box, int index, const ItemMessages& messages) {
    // Index -1 clears the selection, and the control answers that with LB_ERR although nothing
    // failed, hence the test for index >= 0. CB_ERR is also -1, so one comparison serves both
    // kinds of box.
    if (sendBounded(box, messages.setSelection, static_cast<WPARAM>(index)) == LB_ERR && index >= 0)
        throw HarnessError(std::wstring(messages.kind) + L" has no item " + std::to_wstring(index));
    notifyParent(box, messages.selectionChanged);
}

}  // namespace

std::wstring classNameOf(HWND window) {
    // Zeroed so that a window already gone gives an empty name; error messages rely on this
    // function not throwing.
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

std::vector<HWND> descendants(HWND parent) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) -> BOOL {
            // A lambda that becomes a plain callback cannot capture, so the vector's address
            // travels in the LPARAM. It stays valid because the enumeration ends before the
            // function returns.
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND control(HWND parent, int id, Timeout timeout) {
    HWND found = nullptr;
    require(
        [&] {
            // The children are listed anew on each attempt, so a control created during the wait
            // is found. With duplicate ids the first one wins.
            for (HWND child : descendants(parent))
                if (::GetDlgCtrlID(child) == id) return (found = child) != nullptr;
            return false;
        },
        L"control id " + std::to_wstring(id) + L" in window \"" + text(parent) + L"\"", timeout);
    return found;
}

HWND firstVisibleOfClass(HWND parent, const wchar_t* className) {
    for (HWND child : descendants(parent))
        if (::IsWindowVisible(child) && ::lstrcmpiW(classNameOf(child).c_str(), className) == 0) return child;
    return nullptr;
}

std::wstring text(HWND window) {
    // Sent as a message because GetWindowTextW does not read the text of controls in another
    // process.
    const auto length = sendBounded(window, WM_GETTEXTLENGTH);
    std::wstring value(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = sendBounded(window, WM_GETTEXT, value.size(), reinterpret_cast<LPARAM>(value.data()));
    // The announced length may exceed the real one, so the number of characters copied decides the
    // final size.
    value.resize(static_cast<size_t>(copied));
    return value;
}

void setText(HWND window, const std::wstring& value) {
    if (!sendBounded(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str())))
        throw HarnessError(L"Window of class " + classNameOf(window) + L" refused its text");
}

bool isEnabled(HWND window) { return ::IsWindowEnabled(window) != FALSE; }
bool isVisible(HWND window) { return ::IsWindowVisible(window) != FALSE; }

int listCount(HWND listBox) { return static_cast<int>(sendBounded(listBox, LB_GETCOUNT)); }

std::vector<std::wstring> listItems(HWND listBox) { return itemsOf(listBox, ListBoxMessages); }

int listSelection(HWND listBox) { return static_cast<int>(sendBounded(listBox, LB_GETCURSEL)); }

void selectListItem(HWND listBox, int index) { selectItem(listBox, index, ListBoxMessages); }

int comboCount(HWND comboBox) { return static_cast<int>(sendBounded(comboBox, CB_GETCOUNT)); }

std::vector<std::wstring> comboItems(HWND comboBox) { return itemsOf(comboBox, ComboBoxMessages); }

int comboSelection(HWND comboBox) { return static_cast<int>(sendBounded(comboBox, CB_GETCURSEL)); }

void selectComboItem(HWND comboBox, int index) { selectItem(comboBox, index, ComboBoxMessages); }

// The indeterminate state of a three-state box counts as not checked.
bool isChecked(HWND button) { return sendBounded(button, BM_GETCHECK) == BST_CHECKED; }

void click(HWND button) {
    // Posting to a null window would put the message in the test thread's own queue and report
    // success.
    if (!button) throw HarnessError("No button to click");
    // Disabling a window holds back mouse and keyboard input, not posted messages, so the state is
    // checked here.
    if (!isEnabled(button)) throw HarnessError(L"Cannot click disabled button \"" + text(button) + L"\"");
    post(button, BM_CLICK, 0, 0);
}

void click(HWND parent, int id) { click(control(parent, id)); }

void closeWindow(HWND window) { post(window, WM_CLOSE, 0, 0); }

void command(HWND window, int id) { post(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void pressEscape(HWND window) { postKey(window, VK_ESCAPE); }
void pressEnter(HWND window) { postKey(window, VK_RETURN); }

HWND focusedWindow(HWND anyWindowOfThread) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the structure's size is set first.
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(anyWindowOfThread, nullptr), &info))
        throw HarnessError(lastErrorText(L"Cannot read the focus of another thread"));
    return info.hwndFocus;
}

void postKey(HWND window, UINT virtualKey) {
    HWND target = focusedWindow(window);
    if (!target) target = window;
    const UINT scan = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // The low 16 bits are the repeat count and bits 16 to 23 the scan code. Esc has scan code 1,
    // which gives 0x00010001.
    post(target, WM_KEYDOWN, virtualKey, 1 | (static_cast<LPARAM>(scan) << 16));
    // Bits 30 and 31 mark the key as previously down and now released: for Esc, 0xC0010001.
    post(target, WM_KEYUP, virtualKey, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
}

}  // namespace e2e
