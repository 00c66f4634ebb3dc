/*
 * Turns a CopyRecord into named text values and back, with the number, timestamp and folder list
 * conversions both directions share. RecordValues writes what RecordFromValues reads under the
 * same names, so a change to one needs its counterpart in the other. Reading insists on a project
 * and a start time and is lenient about the rest, where an unreadable number becomes 0 and an
 * absent text becomes empty. The names records are stored under and the choice of which to drop
 * are worked out here too, but storing and deleting are left to the caller.
 */
#include "core/CopyRecord.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cwchar>

#include "core/TextCase.h"

namespace core {
namespace {

namespace Value {
// These names are the storage format: after renaming one, values stored under the old name read as
// absent.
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
constexpr const wchar_t* LastWhole = L"LastWhole";
}  // namespace Value

// The check's outcome as stored: what the main window needs to say it again.
// Records stored before a size kept by the existing-file switch made a copy
// not whole say CheckMayDiffer.
constexpr const wchar_t* CheckAllThere = L"all there";
// RecordFromValues accepts this word but RecordValues does not write it. It counts as checked, yet
// never makes a record whole.
constexpr const wchar_t* CheckMayDiffer = L"all there, sizes may differ";
constexpr const wchar_t* CheckProblems = L"problems";
constexpr const wchar_t* CheckNone = L"not checked";
constexpr const wchar_t* CheckNotConnected = L"drive not connected";
constexpr const wchar_t* CheckNotAnswering = L"drive did not answer";

// The whole text has to be the number: "12x" gives none because parsing stops before the end, and
// so does a value too large for Number.
template <typename Number>
std::optional<Number> ParseNumber(std::wstring_view text, int base = 10) {
    // The limit of 24 keeps the text inside the 32-character buffer and still leaves room for the
    // 20 digits of the largest 64-bit number.
    if (text.empty() || text.size() > 24) return std::nullopt;
    char narrow[32];
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Refused before the cast, which could otherwise cut a foreign character down to a digit:
        // 0x0131 would become 0x31, the digit 1.
        if (text[i] > 0x7F) return std::nullopt;
        narrow[i] = static_cast<char>(text[i]);
    }
    Number value{};
    const auto [end, error] = std::from_chars(narrow, narrow + text.size(), value, base);
    if (error != std::errc() || end != narrow + text.size()) return std::nullopt;
    return value;
}

// The listed folders in one value: '|' cannot stand in a Windows path.
constexpr wchar_t ListedSeparator = L'|';

// The folders' common parent, when they all lie below one: stored once.
std::wstring CommonParent(const std::vector<std::wstring>& folders) {
    // The first folder supplies the parent, with its backslash, and the others must begin with
    // exactly that text, letter case included. "D:\Pics\A" and "D:\Pics\B\C" give "D:\Pics\",
    // which leaves "A" and "B\C" to store. An empty result means that the full paths are stored.
    if (folders.empty()) return {};
    const auto slash = folders.front().rfind(L'\\');
    if (slash == std::wstring::npos) return {};
    std::wstring parent = folders.front().substr(0, slash + 1);
    // A folder no longer than the parent would leave an empty name, which SplitListed skips, so a
    // list holding just "D:\" is stored without a parent.
    for (const std::wstring& folder : folders)
        if (folder.size() <= parent.size() || !folder.starts_with(parent)) return {};
    return parent;
}

// The names below `parent` that fit in MaxListedCharacters, in list order.
std::wstring JoinListed(const std::vector<std::wstring>& folders, const std::wstring& parent) {
    std::wstring text;
    for (const std::wstring& folder : folders) {
        const std::wstring_view name = std::wstring_view(folder).substr(parent.size());
        // Stops at the first name that does not fit instead of trying shorter ones after it, so
        // the names kept are the beginning of the list. The separator counts as one character,
        // except before the first name.
        if (text.size() + (text.empty() ? 0 : 1) + name.size() > MaxListedCharacters) break;
        if (!text.empty()) text += ListedSeparator;
        text += name;
    }
    return text;
}

// Reverses JoinListed by putting the parent back before each name. It needs the parent that was
// used for joining, which is why ListedIn is stored beside Listed.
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

}  // namespace

// Small numbers are padded, so 0x1A2B gives "00001A2B"; the ninth character is for the terminating
// null. RecordKeyName relies on the fixed width when it joins two halves.
std::wstring Hex8(std::uint32_t value) {
    wchar_t text[9];
    std::swprintf(text, 9, L"%08X", static_cast<unsigned>(value));
    return text;
}

// Of the grouped findings only the counts are kept. driveAtCheck goes back to At so that an
// earlier "not connected" does not outlive this check. lastWholeAt is left alone and stays the
// caller's to update.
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
    // A copy whose end was not seen stores both Ended and ExitCode empty. Check names the drive's
    // absence or silence only when nothing was checked; otherwise it holds the verdict.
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
        {Value::LastWhole, r.lastWholeAt > 0 ? UtcTimestamp(r.lastWholeAt) : L""},
    };
    return values;
}

std::optional<CopyRecord> RecordFromValues(const std::function<std::optional<std::wstring>(const wchar_t*)>& value) {
    CopyRecord r;
    // A value that is not stored and one stored empty read alike from here on.
    const auto text = [&](const wchar_t* name) { return value(name).value_or(L""); };
    const auto count = [&](const wchar_t* name) { return ParseNumber<std::uint64_t>(text(name)).value_or(0); };
    r.project = text(Value::Project);
    const auto started = ParseUtcTimestamp(text(Value::Started));
    // The project's path is required because the key name is only a hash and cannot give it back.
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
    // A readable end time is itself the sign that the copy ended. Without one the stored exit code
    // is ignored and the record reads as a copy whose end was not seen.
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
    // Any other word, an unknown one included, leaves At, so the drive is blamed only when the
    // record says so.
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
    r.lastWholeAt = ParseUtcTimestamp(text(Value::LastWhole)).value_or(0);
    // Not stored as a value of its own but derived again from the operation and the switch, so it
    // follows the current rule of SwitchMayLeaveOtherFiles.
    r.mayDiffer = r.checked && EqualsIgnoreCase(r.operation, L"Copy") && SwitchMayLeaveOtherFiles(r.processing);
    // Whole only with nothing against it, whatever an older record says.
    r.allThere = check == CheckAllThere && r.missing == 0 && r.sizeDiffers == 0 && r.leftBehind == 0 &&
                 r.replaced == 0 && r.unreadable == 0 && r.notChecked == 0;
    return r;
}

// Gives 16 hexadecimal digits, the upper half of the hash first. Records are found by this name,
// so changing the folding, the byte order or the constants would leave those already stored
// unreachable.
std::wstring RecordKeyName(std::wstring_view projectPath) {
    // FNV-1a over the folded UTF-16 units: a key name cannot hold the path's
    // backslashes, and the path itself is stored inside to be compared.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : projectPath) {
        const auto unit = static_cast<std::uint16_t>(FoldCase(c));
        // Both bytes of a unit are hashed, the low one first, so characters that differ only in
        // their high byte still count as different. The multiplication wraps around at 64 bits, as
        // the hash intends.
        for (const std::uint8_t byte : {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return Hex8(static_cast<std::uint32_t>(hash >> 32)) + Hex8(static_cast<std::uint32_t>(hash));
}

std::vector<std::wstring> RecordsToDrop(std::vector<std::pair<std::wstring, std::int64_t>> records, std::size_t keep) {
    // Also keeps the unsigned subtraction in the loop below from wrapping around.
    if (records.size() <= keep) return {};
    // Oldest first, and by name where the starts are equal, so the choice does not depend on the
    // order given. Starts of 30, 10 and 20 with two to keep drop the one of 10.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    std::vector<std::wstring> dropped;
    for (std::size_t i = 0; i < records.size() - keep; ++i) dropped.push_back(records[i].first);
    return dropped;
}

std::wstring UtcTimestamp(std::int64_t secondsSinceEpoch) {
    using namespace std::chrono;
    const sys_seconds at{seconds{secondsSinceEpoch}};
    // floor rounds towards the past, which keeps the time of day positive before 1970 as well: -1
    // gives 1969-12-31T23:59:59Z.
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
    // The length is tested first because the positions read after it need all 20 characters.
    if (text.size() != 20 || text[4] != L'-' || text[7] != L'-' || text[10] != L'T' || text[13] != L':' ||
        text[16] != L':' || text[19] != L'Z')
        return std::nullopt;
    const auto y = ParseNumber<int>(text.substr(0, 4)), mo = ParseNumber<int>(text.substr(5, 2)),
               d = ParseNumber<int>(text.substr(8, 2)), h = ParseNumber<int>(text.substr(11, 2)),
               mi = ParseNumber<int>(text.substr(14, 2)), s = ParseNumber<int>(text.substr(17, 2));
    if (!y || !mo || !d || !h || !mi || !s || *mo < 1 || *d < 1 || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    // Catches what the ranges above let through, such as month 13 or 30 February.
    if (!date.ok()) return std::nullopt;
    // Whole days since 1970 plus the time of day: 1970-01-02T00:01:05Z gives 86400 + 65 = 86465.
    return sys_days{date}.time_since_epoch().count() * 86400ll + *h * 3600ll + *mi * 60ll + *s;
}

}  // namespace core
