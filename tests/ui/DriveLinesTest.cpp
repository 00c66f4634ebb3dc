// The main window's lines about a project copied onto several drives: a line
// per drive, the most recent first, within the button bar at 96 and 144 DPI;
// the drives beyond what fits are summed up, and the control and its tooltip
// keep every line whole.
#include <windows.h>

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
    const std::int64_t now = ui::SecondsNow();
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
        if (dpi != 96) changeDpi(main, 96, dpi);
        shrinkToSmallest(main);
        HandlePosted();
        const std::wstring drawn = DrawnText(line);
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

}  // namespace
