#pragma once
// What the copy job's window tests share: the copy options as the settings
// store keeps them, a button pressed, the run window's log, and the list
// file's bytes for a plain ASCII text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/CopyRunLog.h"
#include "support/DialogWatcher.h"
#include "ui/ControlIds.h"
#include "win/Registry.h"
#include "win/Settings.h"

namespace uitest {

inline const std::wstring Key = win::SettingsKey;

// The bytes the list file holds for a text of plain ASCII, worked out here
// rather than through the program's own conversion; the temporary folders
// the tests use have ASCII names.
inline std::string asciiBytes(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text) {
        if (c >= 0x80) ADD_FAILURE() << "not ASCII: the expectation needs another form";
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

// The six values the dialog stores, as text for easy comparison; "-" when absent.
inline std::vector<std::wstring> storedChoices() {
    auto text = [](const wchar_t* name) { return win::ReadRegString(HKEY_CURRENT_USER, Key, name, L"-"); };
    auto number = [](const wchar_t* name) {
        const int value = win::ReadRegInteger(HKEY_CURRENT_USER, Key, name, 99);
        return value == 99 ? std::wstring(L"-") : std::to_wstring(value);
    };
    using namespace win::SettingName;
    return {text(TargetDrive), text(OperationStr), number(OperationIdx),
            text(ProcessingStr), number(ProcessingIdx), number(CloseTeraCopy)};
}

inline void storeChoices(const std::wstring& drive, int operation, int processing, bool close) {
    using namespace win::SettingName;
    win::WriteRegString(HKEY_CURRENT_USER, Key, TargetDrive, drive);
    win::WriteRegInteger(HKEY_CURRENT_USER, Key, OperationIdx, operation);
    win::WriteRegInteger(HKEY_CURRENT_USER, Key, ProcessingIdx, processing);
    win::WriteRegBool(HKEY_CURRENT_USER, Key, CloseTeraCopy, close);
}

// Clicks a button of a dialog whose modal loop runs on another thread:
// posted, as a sent click would wait in that loop.
inline void press(HWND dialog, int id) { ::PostMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// The run window's log, a line each.
inline std::vector<std::wstring> memoLines(HWND window) {
    return testshared::SplitLogLines(DialogWatcher::textOf(::GetDlgItem(window, ui::ProcessingIds::Output)));
}

}  // namespace uitest
