#include "core/CopyRecord.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cwchar>

#include "core/CopyOptions.h"
#include "core/PreflightReport.h"
#include "core/TextCase.h"

namespace core {
namespace {

namespace Value {
constexpr const wchar_t* Project = L"Project";
constexpr const wchar_t* Started = L"Started";
constexpr const wchar_t* Operation = L"Operation";
constexpr const wchar_t* Processing = L"Processing";
constexpr const wchar_t* DriveLetter = L"DriveLetter";
constexpr const wchar_t* DriveLabel = L"DriveLabel";
constexpr const wchar_t* DriveSerial = L"DriveSerial";
constexpr const wchar_t* VolumePath = L"VolumePath";
constexpr const wchar_t* Folders = L"Folders";
constexpr const wchar_t* Files = L"Files";
constexpr const wchar_t* Bytes = L"Bytes";
constexpr const wchar_t* ListedIn = L"ListedIn";
constexpr const wchar_t* Listed = L"Listed";
constexpr const wchar_t* Ended = L"Ended";
constexpr const wchar_t* ExitCode = L"ExitCode";
constexpr const wchar_t* Tool = L"Tool";
constexpr const wchar_t* Check = L"Check";
constexpr const wchar_t* There = L"FilesThere";
constexpr const wchar_t* Missing = L"Missing";
constexpr const wchar_t* SizeDiffers = L"SizeDiffers";
constexpr const wchar_t* LeftBehind = L"LeftBehind";
constexpr const wchar_t* Replaced = L"Replaced";
constexpr const wchar_t* Unreadable = L"Unreadable";
constexpr const wchar_t* NotChecked = L"NotChecked";
}  // namespace Value

// The check's outcome as stored: what the main window needs to say it again.
// Records stored before a size kept by the existing-file switch made a copy
// not whole say CheckMayDiffer.
constexpr const wchar_t* CheckAllThere = L"all there";
constexpr const wchar_t* CheckMayDiffer = L"all there, sizes may differ";
constexpr const wchar_t* CheckProblems = L"problems";
constexpr const wchar_t* CheckNone = L"not checked";
constexpr const wchar_t* CheckNotConnected = L"drive not connected";
constexpr const wchar_t* CheckNotAnswering = L"drive did not answer";

template <typename Number>
std::optional<Number> ParseNumber(std::wstring_view text, int base = 10) {
    if (text.empty() || text.size() > 24) return std::nullopt;
    char narrow[32];
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] > 0x7F) return std::nullopt;
        narrow[i] = static_cast<char>(text[i]);
    }
    Number value{};
    const auto [end, error] = std::from_chars(narrow, narrow + text.size(), value, base);
    if (error != std::errc() || end != narrow + text.size()) return std::nullopt;
    return value;
}

std::wstring Hex8(std::uint32_t value) {
    wchar_t text[9];
    std::swprintf(text, 9, L"%08X", static_cast<unsigned>(value));
    return text;
}

std::wstring Counted(std::uint64_t count, const wchar_t* one, const wchar_t* many) {
    return GroupedCount(count) + L" " + (count == 1 ? one : many);
}

std::wstring Ago(std::int64_t seconds) {
    if (seconds < 60) return L"just now";
    if (seconds < 3600) return Counted(static_cast<std::uint64_t>(seconds / 60), L"minute ago", L"minutes ago");
    if (seconds < 86400) return Counted(static_cast<std::uint64_t>(seconds / 3600), L"hour ago", L"hours ago");
    return Counted(static_cast<std::uint64_t>(seconds / 86400), L"day ago", L"days ago");
}

// The listed folders in one value: '|' cannot stand in a Windows path.
constexpr wchar_t ListedSeparator = L'|';

// The folders' common parent, when they all lie below one: stored once.
std::wstring CommonParent(const std::vector<std::wstring>& folders) {
    if (folders.empty()) return {};
    const auto slash = folders.front().rfind(L'\\');
    if (slash == std::wstring::npos) return {};
    std::wstring parent = folders.front().substr(0, slash + 1);
    for (const std::wstring& folder : folders)
        if (folder.size() <= parent.size() || !folder.starts_with(parent)) return {};
    return parent;
}

// The names below `parent` that fit in MaxListedCharacters, in list order.
std::wstring JoinListed(const std::vector<std::wstring>& folders, const std::wstring& parent) {
    std::wstring text;
    for (const std::wstring& folder : folders) {
        const std::wstring_view name = std::wstring_view(folder).substr(parent.size());
        if (text.size() + (text.empty() ? 0 : 1) + name.size() > MaxListedCharacters) break;
        if (!text.empty()) text += ListedSeparator;
        text += name;
    }
    return text;
}

std::vector<std::wstring> SplitListed(const std::wstring& parent, std::wstring_view text) {
    std::vector<std::wstring> folders;
    while (!text.empty()) {
        const auto end = text.find(ListedSeparator);
        if (end != 0) folders.push_back(parent + std::wstring(text.substr(0, end)));
        if (end == std::wstring_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return folders;
}

// An exit code stored as this was not read: the end was seen without the
// process that was started.
constexpr const wchar_t* ExitCodeUnknown = L"unknown";

std::wstring ExitCodeText(std::optional<std::uint32_t> code) {
    if (!code) return ExitCodeUnknown;
    // Codes of the system's own errors read best in hexadecimal.
    return *code >= 0x10000 ? L"0x" + Hex8(*code) : std::to_wstring(*code);
}

std::optional<std::uint32_t> ExitCodeOf(const CopyRecord& r) {
    return r.exitCodeKnown ? std::optional<std::uint32_t>(r.exitCode) : std::nullopt;
}

}  // namespace

void CopyRecord::takeCheck(const LandingResult& result) {
    checked = result.checked;
    there = result.there;
    missing = result.missing.count;
    sizeDiffers = result.sizeDiffers.count;
    leftBehind = result.leftBehind.count;
    replaced = result.replaced.count;
    unreadable = result.unreadable;
    notChecked = result.notChecked.count;
    mayDiffer = result.mayDiffer;
    allThere = result.allThere();
    driveAtCheck = DriveFound::At;
}

std::vector<std::pair<std::wstring, std::wstring>> RecordValues(const CopyRecord& r) {
    const std::wstring listedIn = CommonParent(r.listed);
    std::vector<std::pair<std::wstring, std::wstring>> values{
        {Value::Project, r.project},
        {Value::Started, UtcTimestamp(r.startedAt)},
        {Value::Operation, r.operation},
        {Value::Processing, r.processing},
        {Value::DriveLetter, r.drive.letter},
        {Value::DriveLabel, r.drive.label},
        {Value::DriveSerial, Hex8(r.drive.serial)},
        {Value::VolumePath, r.drive.volumePath},
        {Value::Folders, std::to_wstring(r.folders)},
        {Value::Files, std::to_wstring(r.files)},
        {Value::Bytes, std::to_wstring(r.bytes)},
        {Value::ListedIn, listedIn},
        {Value::Listed, JoinListed(r.listed, listedIn)},
        {Value::Ended, r.ended ? UtcTimestamp(r.endedAt) : L""},
        {Value::ExitCode, !r.ended ? L"" : r.exitCodeKnown ? std::to_wstring(r.exitCode)
                                                           : ExitCodeUnknown},
        {Value::Tool, r.tool},
        {Value::Check, !r.checked   ? (r.driveAtCheck == DriveFound::NotConnected   ? CheckNotConnected
                                       : r.driveAtCheck == DriveFound::NotAnswering ? CheckNotAnswering
                                                                                    : CheckNone)
                       : r.allThere ? CheckAllThere
                                    : CheckProblems},
        {Value::There, std::to_wstring(r.there)},
        {Value::Missing, std::to_wstring(r.missing)},
        {Value::SizeDiffers, std::to_wstring(r.sizeDiffers)},
        {Value::LeftBehind, std::to_wstring(r.leftBehind)},
        {Value::Replaced, std::to_wstring(r.replaced)},
        {Value::Unreadable, std::to_wstring(r.unreadable)},
        {Value::NotChecked, std::to_wstring(r.notChecked)},
    };
    return values;
}

std::optional<CopyRecord> RecordFromValues(const std::function<std::optional<std::wstring>(const wchar_t*)>& value) {
    CopyRecord r;
    const auto text = [&](const wchar_t* name) { return value(name).value_or(L""); };
    const auto count = [&](const wchar_t* name) { return ParseNumber<std::uint64_t>(text(name)).value_or(0); };
    r.project = text(Value::Project);
    const auto started = ParseUtcTimestamp(text(Value::Started));
    if (r.project.empty() || !started) return std::nullopt;
    r.startedAt = *started;
    r.operation = text(Value::Operation);
    r.processing = text(Value::Processing);
    r.drive = {text(Value::DriveLetter), text(Value::DriveLabel),
               ParseNumber<std::uint32_t>(text(Value::DriveSerial), 16).value_or(0), text(Value::VolumePath)};
    r.folders = count(Value::Folders);
    r.files = count(Value::Files);
    r.bytes = count(Value::Bytes);
    r.listed = SplitListed(text(Value::ListedIn), text(Value::Listed));
    if (const auto ended = ParseUtcTimestamp(text(Value::Ended))) {
        r.ended = true;
        r.endedAt = *ended;
        const std::wstring exitCode = text(Value::ExitCode);
        r.exitCodeKnown = exitCode != ExitCodeUnknown;
        r.exitCode = r.exitCodeKnown ? ParseNumber<std::uint32_t>(exitCode).value_or(0) : 0;
    }
    r.tool = text(Value::Tool);
    const std::wstring check = text(Value::Check);
    r.checked = check == CheckAllThere || check == CheckMayDiffer || check == CheckProblems;
    r.driveAtCheck = check == CheckNotConnected   ? DriveFound::NotConnected
                     : check == CheckNotAnswering ? DriveFound::NotAnswering
                                                  : DriveFound::At;
    r.there = count(Value::There);
    r.missing = count(Value::Missing);
    r.sizeDiffers = count(Value::SizeDiffers);
    r.leftBehind = count(Value::LeftBehind);
    r.replaced = count(Value::Replaced);
    r.unreadable = count(Value::Unreadable);
    r.notChecked = count(Value::NotChecked);
    r.mayDiffer = r.checked && EqualsIgnoreCase(r.operation, L"Copy") && SwitchMayLeaveOtherFiles(r.processing);
    // Whole only with nothing against it, whatever an older record says.
    r.allThere = check == CheckAllThere && r.missing == 0 && r.sizeDiffers == 0 && r.leftBehind == 0 &&
                 r.replaced == 0 && r.unreadable == 0 && r.notChecked == 0;
    return r;
}

std::wstring RecordKeyName(std::wstring_view projectPath) {
    // FNV-1a over the folded UTF-16 units: a key name cannot hold the path's
    // backslashes, and the path itself is stored inside to be compared.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : projectPath) {
        const auto unit = static_cast<std::uint16_t>(FoldCase(c));
        for (const std::uint8_t byte : {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return Hex8(static_cast<std::uint32_t>(hash >> 32)) + Hex8(static_cast<std::uint32_t>(hash));
}

std::vector<std::wstring> RecordsToDrop(std::vector<std::pair<std::wstring, std::int64_t>> records, std::size_t keep) {
    if (records.size() <= keep) return {};
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    std::vector<std::wstring> dropped;
    for (std::size_t i = 0; i < records.size() - keep; ++i) dropped.push_back(records[i].first);
    return dropped;
}

std::wstring UtcTimestamp(std::int64_t secondsSinceEpoch) {
    using namespace std::chrono;
    const sys_seconds at{seconds{secondsSinceEpoch}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    wchar_t text[32];
    std::swprintf(text, 32, L"%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<std::int64_t> ParseUtcTimestamp(std::wstring_view text) {
    using namespace std::chrono;
    if (text.size() != 20 || text[4] != L'-' || text[7] != L'-' || text[10] != L'T' || text[13] != L':' ||
        text[16] != L':' || text[19] != L'Z')
        return std::nullopt;
    const auto y = ParseNumber<int>(text.substr(0, 4)), mo = ParseNumber<int>(text.substr(5, 2)),
               d = ParseNumber<int>(text.substr(8, 2)), h = ParseNumber<int>(text.substr(11, 2)),
               mi = ParseNumber<int>(text.substr(14, 2)), s = ParseNumber<int>(text.substr(17, 2));
    if (!y || !mo || !d || !h || !mi || !s || *mo < 1 || *d < 1 || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count() * 86400ll + *h * 3600ll + *mi * 60ll + *s;
}

std::wstring ElapsedText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 60) return std::to_wstring(seconds) + L" s";
    if (seconds < 3600) return std::to_wstring(seconds / 60) + L" min " + std::to_wstring(seconds % 60) + L" s";
    return std::to_wstring(seconds / 3600) + L" h " + std::to_wstring(seconds % 3600 / 60) + L" min";
}

std::wstring ToolEndedLine(std::int64_t seconds, std::optional<std::uint32_t> exitCode) {
    return L"TeraCopy ended after " + ElapsedText(seconds) + L", exit code " + ExitCodeText(exitCode);
}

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
        if (watching) return (move ? L"Moving to " : test ? L"Testing on "
                                                          : L"Copying to ") +
                             drive + L"...";
        return (move ? L"Move" : test ? L"Test"
                                      : L"Copy") +
               std::wstring(L" started ") + Ago(now - r.startedAt) +
               (test ? L" on " : L" to ") + drive + L", its end was not seen";
    }
    const std::wstring ago = Ago(now - r.endedAt);
    const std::wstring exitNote =
        !r.exitCodeKnown || r.exitCode ? L" (exit code " + ExitCodeText(ExitCodeOf(r)) + L")" : L"";
    if (!test && !r.checked && r.driveAtCheck != DriveFound::At)
        return (move ? L"Last move " : L"Last copy ") + ago + L" to " + drive + L": " +
               (r.driveAtCheck == DriveFound::NotConnected ? L"not connected" : L"did not answer") + L", not checked" +
               exitNote;
    if (test || !r.checked) return L"Last " + std::wstring(test ? L"test " : L"copy ") + ago + (test ? L" on " : L" to ") +
                                   drive + L": exit code " + ExitCodeText(ExitCodeOf(r));
    if (r.allThere && !r.missing && !r.sizeDiffers && !r.leftBehind && !r.replaced && !r.unreadable && !r.notChecked)
        return (move ? L"Last moved " : L"Last copied ") + ago + L" to " + drive + L": all " +
               Counted(r.there, L"file", L"files") + L" there" + exitNote;
    std::vector<std::wstring> problems;
    if (!move) {
        const std::uint64_t files = r.there + r.missing + r.sizeDiffers + r.replaced;
        problems.push_back(GroupedCount(r.there) + L" of " + Counted(files, L"file", L"files") + L" there");
    }
    if (r.missing) problems.push_back(move ? Counted(r.missing, L"folder missing", L"folders missing")
                                           : Counted(r.missing, L"file missing", L"files missing"));
    if (r.sizeDiffers)
        problems.push_back(r.mayDiffer ? GroupedCount(r.sizeDiffers) + L" kept at another size by " +
                                             EditableListCaption(ProcessingEntries(), r.processing)
                                       : Counted(r.sizeDiffers, L"differs in size", L"differ in size"));
    if (r.replaced) problems.push_back(GroupedCount(r.replaced) + L" replaced by another folder's file");
    if (r.leftBehind) problems.push_back(Counted(r.leftBehind, L"file left behind", L"files left behind"));
    if (r.unreadable) problems.push_back(Counted(r.unreadable, L"folder could not be read", L"folders could not be read"));
    if (r.notChecked) problems.push_back(Counted(r.notChecked, L"folder not checked", L"folders not checked"));
    std::wstring text = (move ? L"Last move " : L"Last copy ") + ago + L" to " + drive + L": ";
    for (std::size_t i = 0; i < problems.size(); ++i) text += (i ? L", " : L"") + problems[i];
    return text + exitNote;
}

std::wstring DriveNotCheckedLine(const DriveIdentity& drive, DriveFound found) {
    return DriveName(drive) + (found == DriveFound::NotAnswering ? L" did not answer" : L" is not connected") +
           L": not checked";
}

std::wstring ProjectDiffersText(const std::optional<CopyRecord>& record, const std::vector<std::wstring>& projectFolders) {
    if (!record || !record->ended || !WritesToTarget(record->operation) || record->foldersNotListed() != 0 ||
        record->listed.empty())
        return {};
    const auto among = [](const std::vector<std::wstring>& folders, const std::wstring& folder) {
        return std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return EqualsIgnoreCase(f, folder); });
    };
    const auto notIn = std::count_if(projectFolders.begin(), projectFolders.end(),
                                     [&](const auto& folder) { return !among(record->listed, folder); });
    if (notIn > 0)
        return GroupedCount(static_cast<std::uint64_t>(notIn)) + L" of " +
               Counted(projectFolders.size(), L"folder", L"folders") + L" not in that copy";
    const auto gone = std::count_if(record->listed.begin(), record->listed.end(),
                                    [&](const auto& folder) { return !among(projectFolders, folder); });
    if (gone > 0)
        return Counted(static_cast<std::uint64_t>(gone), L"folder", L"folders") + L" of that copy no longer listed";
    return {};
}

std::wstring OtherDriveWarning(const DriveIdentity& last, std::wstring_view nowAt) {
    return L"This project was last copied to " + DriveName(last) + L" (" +
           (nowAt.empty() ? std::wstring(L"not connected") : L"now " + std::wstring(nowAt.substr(0, 1)) + L":") +
           L"), not to the target drive";
}

}  // namespace core
