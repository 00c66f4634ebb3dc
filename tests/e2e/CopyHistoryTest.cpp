// Every run of a project, from the outside: a whole copy, a run that never
// started its tool, a test and a later copy, each in File > Copy History,
// newest first, and copied to the clipboard as tab-separated text. The run
// that failed stays there after the copy that succeeded.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "shared/ClipboardText.h"
#include "support/LastCopyFixture.h"
#include "ui/historyForm.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

void emptyClipboard() {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

std::vector<std::vector<std::wstring>> rowsOf(const std::wstring& text) {
    std::vector<std::vector<std::wstring>> rows;
    for (const std::wstring& line : testshared::SplitLogLines(text)) {
        std::vector<std::wstring> cells(1);
        for (const wchar_t c : line) {
            if (c == L'\t') cells.emplace_back();
            else cells.back() += c;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

class History : public LastCopy {
protected:
    // Opens the history, checks its list against the text its button copies,
    // closes it, and returns the text's runs below the captions.
    std::vector<std::vector<std::wstring>> historyRuns(HWND main) {
        command(main, ids::MenuCopyHistory);
        HWND history = waitForTopLevelWindow(pid_, ui::HistoryWindowClassName);
        HWND list = control(history, ui::HistoryIds::Runs);
        emptyClipboard();
        click(control(history, ui::HistoryIds::CopyText));
        std::wstring copied;
        require([&] { return !(copied = testshared::ClipboardText()).empty(); }, L"the runs on the clipboard");
        const auto rows = rowsOf(copied);
        EXPECT_FALSE(rows.empty());
        EXPECT_EQ(rows.empty() ? L"" : rows.front().front(), L"Started");
        const auto count = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        EXPECT_EQ(static_cast<std::size_t>(count) + 1, rows.size());
        // The keyboard starts at the newest run.
        EXPECT_EQ(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);
        pressEscape(list);
        waitUntilClosed(history);
        return rows.empty() ? rows : std::vector<std::vector<std::wstring>>(rows.begin() + 1, rows.end());
    }

    // The cells of a run that say how it went: Result, Operation, Drive, Files, Exit code, Check.
    static std::vector<std::wstring> howItWent(const std::vector<std::wstring>& run) {
        if (run.size() < 12) return {L"a run of " + std::to_wstring(run.size()) + L" cells"};
        return {run[1], run[4], run[3], run[7], run[6], run[2]};
    }

    void runWithoutTheTool(HWND main) {
        writeString(SettingsKey, L"ExecutablePath", L"C:\\Nowhere\\TeraCopy.exe");
        closeRunAtItsEnd(startCopy(main));
        writeString(SettingsKey, L"ExecutablePath", CopyToolPath);
    }

    void testRun(HWND main) {
        writeDword(SettingsKey, L"OperationIdx", 2);  // "Test"
        HWND run = startCopy(main);
        logUpTo(run, L"TeraCopy ended after");
        closeRunAtItsEnd(run);
        writeDword(SettingsKey, L"OperationIdx", 0);  // "Copy"
    }
};

TEST_F(History, EveryRunNewestFirstAndAFailureStaysAfterALaterSuccess) {
    auto app = startProject();
    HWND main = app.mainWindow();
    copyToTheEnd(main);
    runWithoutTheTool(main);
    testRun(main);

    const std::vector<std::wstring> whole{L"Ended", L"Copy", L"BACKUP-A (F:)", L"2", L"0", L"all 2 files there"};
    const std::vector<std::wstring> notStarted{L"Not started: TeraCpy executable does not exist", L"Copy",
                                               L"BACKUP-A (F:)", L"", L"", L""};
    const std::vector<std::wstring> tested{L"Ended", L"Test", L"BACKUP-A (F:)", L"2", L"0", L"nothing written to check"};
    auto runs = historyRuns(main);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(howItWent(runs[0]), tested);
    EXPECT_EQ(howItWent(runs[1]), notStarted);
    EXPECT_EQ(howItWent(runs[2]), whole);
    // Newest first: each run started no earlier than the one below it
    // (the local time's form sorts as text).
    EXPECT_GE(runs[0][0], runs[1][0]);
    EXPECT_GE(runs[1][0], runs[2][0]);
    EXPECT_FALSE(runs[2][10].empty());  // its end

    // A later copy succeeds: the failure stays in the history, and the main
    // window shows the latest state.
    copyToTheEnd(main);
    runs = historyRuns(main);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(howItWent(runs[0]), whole);
    EXPECT_EQ(howItWent(runs[2]), notStarted);
    EXPECT_EQ(text(control(main, ids::LastCopy)), L"Last copied just now to BACKUP-A: all 2 files there");

    // The history is the project's: it is there when the project is opened again.
    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
    auto again = startProject();
    EXPECT_EQ(historyRuns(again.mainWindow()).size(), 4u);
}

}  // namespace
