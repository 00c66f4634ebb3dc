// The main window's lines about a project copied onto several drives: a line
// per drive, the most recent first, within the button bar at 96 and 144 DPI;
// the drives beyond what fits are summed up, and the control and its tooltip
// keep every line whole.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "core/WallClock.h"
#include "support/DrawnAtSmallest.h"
#include "support/DrawnText.h"
#include "support/MainWindowFixture.h"
#include "support/WindowSize.h"
#include "ui/CopyFollower.h"
#include "win/CopyRecords.h"

using namespace uitest;

namespace {

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST_F(MainWindowTest, ALinePerDriveWithinTheButtonBarAndTheDrivesBeyondSummedUp) {
    TempFolder folder;
    const std::wstring project = folder.write(L"photos.vlpj", "[Root]\r\nRootDirectory=C:\\\r\n");
    const std::int64_t now = core::SecondsNow();
    struct Drive {
        const wchar_t* label;
        std::uint32_t serial;
        std::int64_t daysAgo;
    };
    for (const Drive& drive : {Drive{L"BACKUP-A", 0x1111AAAA, 3}, Drive{L"BACKUP-B", 0x2222BBBB, 41},
                               Drive{L"FAMILY-PHOTOS-AND-DOCUMENTS-2026", 0x3333CCCC, 60}}) {
        core::CopyRecord record;
        record.project = project;
        record.operation = L"Copy";
        record.drive = {L"E", drive.label, drive.serial, L""};
        record.ended = record.checked = record.allThere = true;
        record.endedAt = now - drive.daysAgo * 86400;
        record.startedAt = record.endedAt - 600;
        record.there = 3210;
        ASSERT_TRUE(win::WriteCopyRecord(record));
    }
    open({project});
    HWND main = window->hwnd(), line = control(ui::MainIds::LastCopy);
    const std::wstring whole = DialogWatcher::textOf(line);
    EXPECT_EQ(whole,
              L"BACKUP-A: 3 days ago, all 3,210 files there\r\n"
              L"BACKUP-B: 41 days ago, due since 34 days\r\n"
              L"FAMILY-PHOTOS-AND-DOCUMENTS-2026: 60 days ago, due since 53 days");
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::wstring drawn = DrawnAtSmallest(main, line, dpi);
        EXPECT_NE(drawn.find(L"BACKUP-A: 3 days ago, all 3,210 files there"), std::wstring::npos) << narrow(drawn);
        EXPECT_NE(drawn.find(L"41 days ago, due since 34 days; and 1 more drive"), std::wstring::npos) << narrow(drawn);
        EXPECT_EQ(drawn.find(L"60 days ago"), std::wstring::npos) << narrow(drawn);
        EXPECT_EQ(DialogWatcher::textOf(line), whole);
        EXPECT_EQ(ToolTipText(main, line), whole);
        // Within the bar: below the list, above the status bar, beside Start Copy.
        RECT lines{}, list{}, start{}, status{};
        ::GetWindowRect(line, &lines);
        ::GetWindowRect(control(ui::MainIds::SourceList), &list);
        ::GetWindowRect(control(ui::MainIds::StartCopy), &start);
        ::GetWindowRect(control(ui::MainIds::StatusBar), &status);
        EXPECT_GE(lines.top, list.bottom);
        EXPECT_LE(lines.bottom, status.top);
        EXPECT_LE(lines.right, start.left);
    }
}

// The letters of a menu's items that Alt and the letter choose, by item.
std::vector<wchar_t> mnemonics(HMENU menu) {
    std::vector<wchar_t> letters;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        wchar_t text[128] = {};
        if (::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION) <= 0) continue;
        const wchar_t* amp = std::wcschr(text, L'&');
        letters.push_back(amp && amp[1] ? static_cast<wchar_t>(std::towupper(amp[1])) : L'?');
    }
    return letters;
}

// File > Copy Interval of the open window.
HMENU intervalMenu(HWND main) {
    HMENU file = ::GetSubMenu(::GetMenu(main), 0);
    for (int i = 0, n = ::GetMenuItemCount(file); i < n; ++i) {
        wchar_t text[64] = {};
        ::GetMenuStringW(file, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (std::wstring(text) == L"Copy &Interval") return ::GetSubMenu(file, i);
    }
    return nullptr;
}

TEST_F(MainWindowTest, TheCopyIntervalIsChosenFromTheFileMenuByItsLettersAndReadBack) {
    TempFolder folder;
    const std::wstring project = folder.write(L"photos.vlpj", "[Root]\r\nRootDirectory=C:\\\r\n");
    open();
    HMENU interval = intervalMenu(window->hwnd());
    ASSERT_TRUE(interval);
    // Alt+F, I, then a letter: I opens the submenu, and each of its letters chooses one item.
    const auto fileLetters = mnemonics(::GetSubMenu(::GetMenu(window->hwnd()), 0));
    EXPECT_EQ(std::count(fileLetters.begin(), fileLetters.end(), L'I'), 1);
    auto letters = mnemonics(interval);
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, (std::vector<wchar_t>{L'1', L'3', L'7', L'D', L'N'}));
    const auto openedWithChecks = [&] {
        ::SendMessageW(window->hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(interval), 1);
        std::vector<int> checked;
        for (int id = ui::MainIds::MenuCopyEveryDay; id <= ui::MainIds::MenuCopyNever; ++id)
            if (::GetMenuState(interval, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) checked.push_back(id);
        return checked;
    };
    // Untitled: nothing can be due, every choice is disabled.
    EXPECT_TRUE(openedWithChecks().empty());
    EXPECT_TRUE(::GetMenuState(interval, ui::MainIds::MenuCopyEvery7Days, MF_BYCOMMAND) & MF_GRAYED);
    window.reset();
    open({project});
    interval = intervalMenu(window->hwnd());
    EXPECT_EQ(openedWithChecks(), std::vector<int>{ui::MainIds::MenuCopyEvery7Days});
    EXPECT_FALSE(::GetMenuState(interval, ui::MainIds::MenuCopyEvery7Days, MF_BYCOMMAND) & MF_GRAYED);
    for (const int id : {ui::MainIds::MenuCopyNever, ui::MainIds::MenuCopyEvery30Days}) {
        command(id);
        EXPECT_EQ(openedWithChecks(), std::vector<int>{id});
    }
    EXPECT_EQ(win::ReadCopyInterval(project).days, 30);
}

}  // namespace
