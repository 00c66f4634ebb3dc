#pragma once
// The main window's line about the open project's last copy ("Last copied 3
// days ago to BACKUP-A: all 3,210 files there", "Copying to BACKUP-A...",
// "Not copied yet"), and whether the project's folders are those of that copy.
// It reads the project's record from the settings store only, never the
// drive or the project's folders, and knows which projects' copies this
// program still follows.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace ui {

class LastCopyLine {
public:
    void attach(HWND label) noexcept { label_ = label; }
    HWND handle() const noexcept { return label_; }

    // Shows the line for the project (nothing for an untitled one) whose
    // list names `folders` now.
    void show(const std::wstring& project, const std::vector<std::wstring>& folders);
    // A copy of the project is followed from now on, or no longer.
    void followed(const std::wstring& project, bool following);
    bool isFollowed(const std::wstring& project) const;

private:
    HWND label_ = nullptr;
    std::map<std::wstring, int> following_;  // by record key name: copies followed now
};

}  // namespace ui
