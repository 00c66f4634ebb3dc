/*
 * Checks how one run becomes a row of history cells and how rows become tab-separated text. An
 * entry for a run that went well is altered per case and given to HistoryCells with a running flag
 * and a time formatter, and the whole row is compared. The tab text is checked against captions
 * taken from HistoryColumns, which also sets how many cells a row must have.
 */
#include "core/CopyHistoryText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::CopyHistoryEntry;

constexpr std::int64_t Start = 1797552000;  // 2026-12-18T00:00:00Z

// Seconds after the start, so that the cells do not depend on a time zone.
std::wstring AfterStart(std::int64_t at) { return L"+" + std::to_wstring(at - Start); }

// The exit code keeps its default, which the "whole" case expects as 0, so a case sets only what
// it departs in.
CopyHistoryEntry ended(const wchar_t* operation) {
    CopyHistoryEntry e;
    e.run.project = L"C:\\p.vlpj";
    e.run.startedAt = Start;
    e.run.operation = operation;
    e.run.processing = L"/OverwriteOlder";
    e.run.drive = {L"F", L"BACKUP-A", 1, L""};
    e.run.folders = 2;
    e.run.files = 1234;
    e.run.bytes = 2048;
    e.run.ended = true;
    e.run.endedAt = Start + 90;
    e.run.checked = e.run.allThere = true;
    e.run.there = 1234;
    return e;
}

TEST(CopyHistoryText, EachRunSaysHowItWentInItsCells) {
    CopyHistoryEntry missing = ended(L"Copy");
    // 1,230 there, 3 missing and 1 of another size add up to the 1,234 files of the run.
    missing.run.allThere = false;
    missing.run.there = 1230;
    missing.run.missing = 3;
    missing.run.sizeDiffers = 1;
    missing.run.exitCode = 0x80070005;
    CopyHistoryEntry notConnected = ended(L"Copy");
    notConnected.run.checked = notConnected.run.allThere = false;
    notConnected.run.driveAtCheck = core::DriveFound::NotConnected;
    notConnected.run.exitCodeKnown = false;
    CopyHistoryEntry running = ended(L"Move");
    // Serves two rows: with ended false, the running flag alone decides between "Running" and "End
    // not seen".
    running.run.ended = running.run.checked = false;
    running.run.drive = {L"G", L"", 0, L""};
    // Problems are joined by "; " into the result cell and warnings into the last cell. The count
    // cells stay blank because the tool did not start.
    CopyHistoryEntry refused;
    refused.toolStarted = false;
    refused.run.startedAt = Start;
    refused.run.ended = true;
    refused.run.endedAt = Start + 1;
    refused.run.operation = L"Copy";
    refused.problems = {L"Target drive does not exist", L"You must define at least one Source directory"};
    refused.warnings = {L"Path does not exist (C:\\a)", L"second"};

    struct Case {
        const char* what;
        CopyHistoryEntry entry;
        bool running;
        std::vector<std::wstring> cells;
    };
    const Case cases[] = {
        {"whole", ended(L"Copy"), false, {L"+0", L"Ended", L"all 1,234 files there", L"BACKUP-A (F:)", L"Copy", L"/OverwriteOlder", L"0", L"1,234", L"2.0 KB", L"2", L"+90", L""}},
        {"not whole", missing, false, {L"+0", L"Ended", L"1,230 of 1,234 files there, 3 missing, 1 differing in size", L"BACKUP-A (F:)", L"Copy", L"/OverwriteOlder", L"0x80070005", L"1,234", L"2.0 KB", L"2", L"+90", L""}},
        {"drive gone at the check", notConnected, false, {L"+0", L"Ended", L"not checked: drive not connected", L"BACKUP-A (F:)", L"Copy", L"/OverwriteOlder", L"unknown", L"1,234", L"2.0 KB", L"2", L"+90", L""}},
        {"a test", ended(L"Test"), false, {L"+0", L"Ended", L"nothing written to check", L"BACKUP-A (F:)", L"Test", L"/OverwriteOlder", L"0", L"1,234", L"2.0 KB", L"2", L"+90", L""}},
        {"followed now", running, true, {L"+0", L"Running", L"", L"G:", L"Move", L"/OverwriteOlder", L"", L"1,234", L"2.0 KB", L"2", L"", L""}},
        {"end not seen", running, false, {L"+0", L"End not seen", L"", L"G:", L"Move", L"/OverwriteOlder", L"", L"1,234", L"2.0 KB", L"2", L"", L""}},
        {"not started", refused, false, {L"+0", L"Not started: Target drive does not exist; You must define at least one Source directory", L"", L"", L"Copy", L"", L"", L"", L"", L"", L"+1", L"Path does not exist (C:\\a); second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::HistoryCells(c.entry, c.running, AfterStart), c.cells);
        // A row with a cell too few or too many would no longer line up with the captions.
        EXPECT_EQ(c.cells.size(), core::HistoryColumns().size());
    }
}

TEST(CopyHistoryText, TheTabTextHasTheCaptionsThenOneLinePerRunInTheOrderGiven) {
    // Tab, CR and LF inside a cell each become one space, so CR LF gives two. Left in, they would
    // split the cell or the row.
    const std::wstring text = core::HistoryTabText({{L"new", L"a\tb"}, {L"old", L"line\r\nbreak"}});
    std::wstring captions;
    for (const auto& column : core::HistoryColumns()) captions += (captions.empty() ? L"" : L"\t") + std::wstring(column.caption);
    EXPECT_EQ(text, captions + L"\r\nnew\ta b\r\nold\tline  break\r\n");
    // Written out because the comparison above takes its captions from HistoryColumns and would
    // follow a changed order.
    EXPECT_TRUE(captions.starts_with(L"Started\tResult\tCheck\tDrive\tOperation\tSwitch\tExit code\t"));
}

}  // namespace
