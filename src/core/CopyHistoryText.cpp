/*
 * Turns a stored run into the texts of one table row, and rows into text for the clipboard.
 * HistoryCells asks one helper each for the result, the drive, the exit code and the check; these
 * first look whether the tool started and whether the end was seen, as the later values mean
 * nothing without that. HistoryColumns gives the captions in the order in which HistoryCells fills
 * the cells, and HistoryTabText puts those captions above the rows it is given.
 */
#include "core/CopyHistoryText.h"

#include "core/CopyRecordText.h"
#include "core/LandingCheck.h"
#include "core/PreflightReport.h"
#include "core/TextCase.h"

namespace core {
namespace {

std::wstring Joined(const std::vector<std::wstring>& texts, const wchar_t* separator) {
    std::wstring joined;
    for (const std::wstring& text : texts) joined += (joined.empty() ? L"" : separator) + text;
    return joined;
}

std::wstring ResultText(const CopyHistoryEntry& entry, bool running) {
    // Comes before the look at the end: a run without its tool is "Not started" whether or not an
    // end was recorded.
    if (!entry.toolStarted)
        return entry.problems.empty() ? L"Not started" : L"Not started: " + Joined(entry.problems, L"; ");
    // `running` matters only while no end is recorded; a recorded end wins over it.
    if (!entry.run.ended) return running ? L"Running" : L"End not seen";
    return L"Ended";
}

std::wstring DriveText(const DriveIdentity& drive) {
    if (drive.letter.empty()) return drive.label;
    // Only the first character of the stored letter is used, then a colon, which gives "BACKUP-A
    // (E:)".
    const std::wstring letter = drive.letter.substr(0, 1) + L":";
    return drive.label.empty() ? letter : drive.label + L" (" + letter + L")";
}

std::wstring ExitCodeCell(const CopyHistoryEntry& entry) {
    const CopyRecord& r = entry.run;
    if (!entry.toolStarted || !r.ended) return {};
    if (!r.exitCodeKnown) return ExitCodeUnknown;
    // Codes of the system's own errors read best in hexadecimal.
    return r.exitCode >= 0x10000 ? L"0x" + Hex8(r.exitCode) : std::to_wstring(r.exitCode);
}

std::wstring CheckText(const CopyHistoryEntry& entry) {
    const CopyRecord& r = entry.run;
    if (!entry.toolStarted || !r.ended) return {};
    // Comes before the look at the check, so a test is never shown as "not checked".
    if (EqualsIgnoreCase(r.operation, L"Test")) return L"nothing written to check";
    if (!r.checked)
        return r.driveAtCheck == DriveFound::NotConnected   ? L"not checked: drive not connected"
               : r.driveAtCheck == DriveFound::NotAnswering ? L"not checked: drive did not answer"
                                                            : L"not checked";
    const auto files = [](std::uint64_t count) { return GroupedCount(count) + (count == 1 ? L" file" : L" files"); };
    if (r.allThere) return L"all " + files(r.there) + L" there";
    std::vector<std::wstring> parts;
    // A move leaves out the share that is there and lists only what went wrong. For other
    // operations the total is made of four counts: 98 there, 1 missing and 1 differing in size
    // read "98 of 100 files there".
    if (!EqualsIgnoreCase(r.operation, L"Move"))
        parts.push_back(GroupedCount(r.there) + L" of " + files(r.there + r.missing + r.sizeDiffers + r.replaced) +
                        L" there");
    const auto add = [&parts](std::uint64_t count, const wchar_t* what) {
        // Counts of zero are left out, so the cell names only what was found.
        if (count) parts.push_back(GroupedCount(count) + L" " + what);
    };
    add(r.missing, L"missing");
    add(r.sizeDiffers, L"differing in size");
    add(r.replaced, L"replaced by another folder's file");
    add(r.leftBehind, L"left behind");
    add(r.unreadable, L"folders not readable");
    add(r.notChecked, L"folders not checked");
    return Joined(parts, L", ");
}

std::wstring Flattened(std::wstring cell) {
    // Each tab or line break becomes one blank, so CR LF leaves two. Without this a cell could
    // open a new column or row where the text is pasted.
    for (wchar_t& c : cell)
        if (c == L'\t' || c == L'\r' || c == L'\n') c = L' ';
    return cell;
}

}  // namespace

// The order here is that of the cells in HistoryCells, matched by position alone: a column added,
// moved or removed here needs the same there.
const std::vector<HistoryColumn>& HistoryColumns() {
    // How each run went comes first, what it was asked to do after, so that
    // a window of the usual width shows what matters without scrolling.
    static const std::vector<HistoryColumn> columns{
        {L"Started", 135},
        {L"Result", 150},
        {L"Check", 180},
        {L"Drive", 100},
        {L"Operation", 65},
        {L"Switch", 105},
        {L"Exit code", 60, true},
        {L"Files", 60, true},
        {L"Size", 70, true},
        {L"Folders", 55, true},
        {L"Ended", 135},
        {L"Warnings", 300},
    };
    return columns;
}

std::vector<std::wstring> HistoryCells(const CopyHistoryEntry& entry, bool running, const TimeText& time) {
    const CopyRecord& r = entry.run;
    // A run that never started its tool measured nothing.
    const bool measured = entry.toolStarted || r.folders || r.files || r.bytes;
    // The files, size and folders stay blank when nothing was measured, so that a zero shown is a
    // measured zero.
    return {
        time(r.startedAt),
        ResultText(entry, running),
        CheckText(entry),
        DriveText(r.drive),
        r.operation,
        r.processing,
        ExitCodeCell(entry),
        measured ? GroupedCount(r.files) : L"",
        measured ? FormatSize(r.bytes) : L"",
        measured ? GroupedCount(r.folders) : L"",
        r.ended ? time(r.endedAt) : L"",
        Joined(entry.warnings, L"; "),
    };
}

std::wstring HistoryTabText(const std::vector<std::vector<std::wstring>>& rows) {
    std::wstring text;
    const auto line = [&text](const std::vector<std::wstring>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? L"\t" : L"") + Flattened(cells[i]);
        text += L"\r\n";
    };
    std::vector<std::wstring> captions;
    for (const HistoryColumn& column : HistoryColumns()) captions.emplace_back(column.caption);
    line(captions);
    for (const auto& cells : rows) line(cells);
    return text;
}

}  // namespace core
