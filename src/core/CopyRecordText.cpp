/*
 * Puts copy records into words: the line on a project's last copy, the shorter line for each
 * drive, the due notice, and the notes that a project or its drive differs from that copy.
 * LastCopyText and DriveCopyText first deal with a copy whose end was not seen, then let OutcomeOf
 * judge the ended one and set the drive's name and the age around its words. No state is kept and
 * no clock is read; the caller passes the time and whether the copy is being watched.
 */
#include "core/CopyRecordText.h"

#include <algorithm>

#include "core/CopyOptions.h"
#include "core/FoldedNameSet.h"
#include "core/PreflightReport.h"
#include "core/TextCase.h"

namespace core {
namespace {

// Only exactly 1 takes the singular, so 0 reads as "0 files".
std::wstring Counted(std::uint64_t count, const wchar_t* one, const wchar_t* many) {
    return GroupedCount(count) + L" " + (count == 1 ? one : many);
}

// Ages are rounded down to the largest unit that fits: 7199 seconds read "1 hour ago". A negative
// age, as after the clock was set back, falls under the first case, so the casts to unsigned below
// see only positive numbers.
std::wstring Ago(std::int64_t seconds) {
    if (seconds < 60) return L"just now";
    if (seconds < 3600) return Counted(static_cast<std::uint64_t>(seconds / 60), L"minute ago", L"minutes ago");
    if (seconds < 86400) return Counted(static_cast<std::uint64_t>(seconds / 3600), L"hour ago", L"hours ago");
    return Counted(static_cast<std::uint64_t>(seconds / 86400), L"day ago", L"days ago");
}

std::wstring ExitCodeText(std::optional<std::uint32_t> code) {
    // The form changes at 0x10000: 65535 is shown in decimal, 65536 as 0x00010000.
    if (!code) return ExitCodeUnknown;
    // Codes of the system's own errors read best in hexadecimal.
    return *code >= 0x10000 ? L"0x" + Hex8(*code) : std::to_wstring(*code);
}

// Joins the flag and the number, so that an unknown code is not shown as the 0 its field may hold.
std::optional<std::uint32_t> ExitCodeOf(const CopyRecord& r) {
    return r.exitCodeKnown ? std::optional<std::uint32_t>(r.exitCode) : std::nullopt;
}

// What a copy that ended came to, as the words after the drive's name.
struct Outcome {
    bool allThere = false;     // checked, and every file is there
    bool checkedHere = false;  // a move or copy whose check (or the drive's absence) is told
    std::wstring text;
};

// The order of the cases matters. A drive that was absent or silent is told first, except for a
// test; a test or any other unchecked copy then has only its exit code to show. What remains was
// checked and is either whole or described by its problems.
Outcome OutcomeOf(const CopyRecord& r) {
    const bool move = EqualsIgnoreCase(r.operation, L"Move"), test = EqualsIgnoreCase(r.operation, L"Test");
    // Added only when the code is unknown or not 0, so an ordinary end adds nothing to the text.
    const std::wstring exitNote =
        !r.exitCodeKnown || r.exitCode ? L" (exit code " + ExitCodeText(ExitCodeOf(r)) + L")" : L"";
    if (!test && !r.checked && r.driveAtCheck != DriveFound::At)
        return {false, true,
                std::wstring(r.driveAtCheck == DriveFound::NotConnected ? L"not connected" : L"did not answer") +
                    L", not checked" + exitNote};
    if (test || !r.checked) return {false, false, L"exit code " + ExitCodeText(ExitCodeOf(r))};
    // The counts are tested beside the flag, so a record that claims to be whole but counts a
    // problem shows that problem.
    if (r.allThere && !r.missing && !r.sizeDiffers && !r.leftBehind && !r.replaced && !r.unreadable && !r.notChecked)
        return {true, true, L"all " + Counted(r.there, L"file", L"files") + L" there" + exitNote};
    std::vector<std::wstring> problems;
    if (!move) {
        // With 95 files there, 3 missing, 1 of another size and 1 replaced this reads "95 of 100
        // files there". Unreadable and unchecked folders stay out of the sum, as they are not
        // counts of files. A move gets no such line, because its missing items are folders.
        const std::uint64_t files = r.there + r.missing + r.sizeDiffers + r.replaced;
        problems.push_back(GroupedCount(r.there) + L" of " + Counted(files, L"file", L"files") + L" there");
    }
    if (r.missing) problems.push_back(move ? Counted(r.missing, L"folder missing", L"folders missing")
                                           : Counted(r.missing, L"file missing", L"files missing"));
    // When the switch explains the sizes, it is named by its caption, as in "2 kept at another
    // size by Overwrite Older"; a switch that is not in the list appears as it was typed.
    if (r.sizeDiffers)
        problems.push_back(r.mayDiffer ? GroupedCount(r.sizeDiffers) + L" kept at another size by " +
                                             EditableListCaption(ProcessingEntries(), r.processing)
                                       : Counted(r.sizeDiffers, L"differs in size", L"differ in size"));
    if (r.replaced) problems.push_back(GroupedCount(r.replaced) + L" replaced by another folder's file");
    if (r.leftBehind) problems.push_back(Counted(r.leftBehind, L"file left behind", L"files left behind"));
    if (r.unreadable) problems.push_back(Counted(r.unreadable, L"folder could not be read", L"folders could not be read"));
    if (r.notChecked) problems.push_back(Counted(r.notChecked, L"folder not checked", L"folders not checked"));
    std::wstring text;
    for (std::size_t i = 0; i < problems.size(); ++i) text += (i ? L", " : L"") + problems[i];
    return {false, true, text + exitNote};
}

}  // namespace

// Two units at most, the rest cut off: 125 gives "2 min 5 s" and 3725 gives "1 h 2 min". A
// negative duration counts as 0.
std::wstring ElapsedText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 60) return std::to_wstring(seconds) + L" s";
    if (seconds < 3600) return std::to_wstring(seconds / 60) + L" min " + std::to_wstring(seconds % 60) + L" s";
    return std::to_wstring(seconds / 3600) + L" h " + std::to_wstring(seconds % 3600 / 60) + L" min";
}

std::wstring ToolEndedLine(std::int64_t seconds, std::optional<std::uint32_t> exitCode) {
    return L"TeraCopy ended after " + ElapsedText(seconds) + L", exit code " + ExitCodeText(exitCode);
}

// The label wins over the letter, and only the first character of the letter is used, so "G:"
// becomes "drive G".
std::wstring DriveName(const DriveIdentity& drive) {
    if (!drive.label.empty()) return drive.label;
    return drive.letter.empty() ? L"the drive" : L"drive " + drive.letter.substr(0, 1);
}

std::wstring LastCopyText(const std::optional<CopyRecord>& record, std::int64_t now, bool watching) {
    if (!record) return L"Not copied yet";
    const CopyRecord& r = *record;
    const std::wstring drive = DriveName(r.drive);
    const bool move = EqualsIgnoreCase(r.operation, L"Move"), test = EqualsIgnoreCase(r.operation, L"Test");
    if (!r.ended) {
        // While the copy is watched, a missing end just means that it is still running; unwatched,
        // the text can only say when it started.
        if (watching) return (move ? L"Moving to " : test ? L"Testing on "
                                                          : L"Copying to ") +
                             drive + L"...";
        return (move ? L"Move" : test ? L"Test"
                                      : L"Copy") +
               std::wstring(L" started ") + Ago(now - r.startedAt) +
               (test ? L" on " : L" to ") + drive + L", its end was not seen";
    }
    const Outcome outcome = OutcomeOf(r);
    const std::wstring ago = Ago(now - r.endedAt);
    if (test) return L"Last test " + ago + L" on " + drive + L": " + outcome.text;
    // "Last copied" claims success and is kept for a whole outcome; the others begin with a noun
    // and leave the verdict to the text after the colon.
    const wchar_t* lead = outcome.allThere      ? (move ? L"Last moved " : L"Last copied ")
                          : outcome.checkedHere ? (move ? L"Last move " : L"Last copy ")
                                                : L"Last copy ";
    return lead + ago + L" to " + drive + L": " + outcome.text;
}

// An empty due text means that nothing is due, and the separators depend on it. A whole copy that
// is due reads like "BACKUP-A: 12 days ago, due since 5 days"; one with problems names them before
// the due words.
std::wstring DriveCopyText(const CopyRecord& r, std::int64_t now, bool watching, const DueState& due) {
    const std::wstring drive = DriveName(r.drive) + L": ";
    const bool move = EqualsIgnoreCase(r.operation, L"Move"), test = EqualsIgnoreCase(r.operation, L"Test");
    if (!r.ended && watching) return drive + (move ? L"moving..." : test ? L"testing..."
                                                                         : L"copying...");
    const std::wstring dueWords = DueText(due);
    if (!r.ended)
        return drive + L"started " + Ago(now - r.startedAt) + L", its end was not seen" +
               (dueWords.empty() ? L"" : L"; " + dueWords);
    const Outcome outcome = OutcomeOf(r);
    const std::wstring ago = Ago(now - r.endedAt);
    // Of a whole copy that is due, only that it is due matters.
    if (dueWords.empty()) return drive + ago + L", " + outcome.text;
    if (outcome.allThere) return drive + ago + L", " + dueWords;
    return drive + ago + L", " + outcome.text + L"; " + dueWords;
}

std::wstring DueText(const DueState& due) {
    if (!due.due) return {};
    // Due without a known number of days is kept apart from 0 days, which reads "due today".
    if (!due.dueSinceDays) return L"due now";
    if (*due.dueSinceDays == 0) return L"due today";
    return L"due since " + Counted(static_cast<std::uint64_t>(*due.dueSinceDays), L"day", L"days");
}

std::wstring DriveNotCheckedLine(const DriveIdentity& drive, DriveFound found) {
    return DriveName(drive) + (found == DriveFound::NotAnswering ? L" did not answer" : L" is not connected") +
           L": not checked";
}

std::wstring ProjectDiffersText(const std::optional<CopyRecord>& record, const std::vector<std::wstring>& projectFolders) {
    // Without a complete list of what was copied there is nothing to compare: folders the record
    // counts but does not name would wrongly be reported as not copied.
    if (!record || !record->ended || !WritesToTarget(record->operation) || record->foldersNotListed() != 0 ||
        record->listed.empty())
        return {};
    // Each side folded once: a list of thousands is compared on every save,
    // open and edit, so a folder must not be held against every other.
    const FoldedNameSet copied(record->listed);
    const auto notIn = std::count_if(projectFolders.begin(), projectFolders.end(),
                                     [&](const auto& folder) { return !copied.contains(folder); });
    // Folders added since the copy go first and hide any that were removed, so only one difference
    // is told: "3 of 12 folders not in that copy". The reverse comparison runs only when every
    // project folder was in the copy.
    if (notIn > 0)
        return GroupedCount(static_cast<std::uint64_t>(notIn)) + L" of " +
               Counted(projectFolders.size(), L"folder", L"folders") + L" not in that copy";
    const FoldedNameSet listed(projectFolders);
    const auto gone = std::count_if(record->listed.begin(), record->listed.end(),
                                    [&](const auto& folder) { return !listed.contains(folder); });
    if (gone > 0)
        return Counted(static_cast<std::uint64_t>(gone), L"folder", L"folders") + L" of that copy no longer listed";
    return {};
}

// An empty nowAt means that the last drive is not connected; otherwise its first character is
// taken as the letter, so "G:\" reads "now G:".
std::wstring OtherDriveWarning(const DriveIdentity& last, std::wstring_view nowAt) {
    return L"This project was last copied to " + DriveName(last) + L" (" +
           (nowAt.empty() ? std::wstring(L"not connected") : L"now " + std::wstring(nowAt.substr(0, 1)) + L":") +
           L"), not to the target drive";
}

}  // namespace core
