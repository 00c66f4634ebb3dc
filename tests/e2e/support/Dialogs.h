#pragma once
// Modal windows of the program under test: message boxes, the common item
// dialog (file open/save and folder picker) and the program's own dialogs.
// All are top-level windows owned by the window that opened them.

#include <windows.h>

#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/Wait.h"

namespace e2e {

// Where to look: windows owned by one window, or any top-level window of a
// process (a box shown before the main window exists has no owner).
class DialogOwner {
public:
    DialogOwner(HWND owner) : owner_(owner) {}
    DialogOwner(DWORD pid) : pid_(pid) {}
    DialogOwner(const AppProcess& app) : pid_(app.pid()) {}

    std::vector<HWND> windows() const;  // visible candidates, topmost first
    std::wstring describe() const;

private:
    HWND owner_ = nullptr;
    DWORD pid_ = 0;
};

// Any visible owned window with this caption (the program's own dialogs).
HWND waitForWindow(const DialogOwner& owner, const std::wstring& caption, Timeout timeout = DefaultTimeout);
// Throws when the window still exists after the time-out.
void waitUntilClosed(HWND window, Timeout timeout = DefaultTimeout);

struct MessageBoxButton {
    int id;
    std::wstring text;  // with its '&'
};

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::wstring caption;
    std::wstring text;
    std::vector<MessageBoxButton> buttons;  // visible ones, in tab order

    std::vector<int> buttonIds() const;
    bool hasButton(int id) const;
};

// Throws when no box comes within the time-out.
MessageBoxInfo waitForMessageBox(const DialogOwner& owner, Timeout timeout = DefaultTimeout);
// Throws, naming the box, when one shows up within the time.
void expectNoMessageBox(const DialogOwner& owner, Timeout within = 500ms);
// Clicks the button with that id (IDCANCEL without a Cancel button acts as Esc)
// and waits for the box to close; throws when it has no such answer or stays open.
void answer(const MessageBoxInfo& box, int buttonId, Timeout timeout = DefaultTimeout);

struct FileDialog {
    HWND hwnd = nullptr;
    std::wstring title;
    HWND fileNameEdit = nullptr;  // the first visible Edit: "File name" or "Folder"
};

// IFileDialog in every mode (open, save, FOS_PICKFOLDERS).
FileDialog waitForFileDialog(const DialogOwner& owner, Timeout timeout = DefaultTimeout);
// Types the path and presses the OK-side button. It does not wait for the dialog
// to close: a path that does not exist keeps it open under a nested message box.
void choosePath(const FileDialog& dialog, const std::wstring& path);
// The folder picker: types the folder's path and confirms it; waits until closed.
void chooseFolder(const FileDialog& dialog, const std::wstring& folder, Timeout timeout = DefaultTimeout);
// Cancels and waits until closed.
void cancel(const FileDialog& dialog, Timeout timeout = DefaultTimeout);

}  // namespace e2e
