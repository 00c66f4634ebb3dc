/*
 * Turns a run into one line of text and back, names the values such lines are stored under, and
 * picks the stored runs to drop or to update. HistoryLine and HistoryEntryFromLine share the field
 * names and the escaping, so a change to the one needs its counterpart in the other. Value names
 * go through HistoryValueName and ParseHistoryValueName in the same way, and the choosing
 * functions compare the parsed places, not the text. The store itself is the caller's: names and
 * entries come in as arguments, and the choice goes back as a result.
 */
#include "core/CopyHistory.h"

#include <algorithm>
#include <map>

#include "core/TextCase.h"

namespace core {
namespace {

// The record's values a run keeps, under the record's own names, so that a
// run is read back by the record's reader and its rules.
bool KeptInHistory(std::wstring_view name) {
    // Asked when writing and again when reading, so a stored line that does carry one of these
    // names cannot bring its value back into the record.
    return name != L"Project" && name != L"ListedIn" && name != L"Listed" && name != L"Tool";
}

// These three stand beside the record's own values in one line, so they must differ from every
// name RecordValues gives: on reading, the first field of a name wins.
constexpr const wchar_t* ToolStartedName = L"ToolStarted";
constexpr const wchar_t* WarningsName = L"Warnings";
constexpr const wchar_t* ProblemsName = L"Problems";
constexpr wchar_t SequenceMark = L'#';

// A tab parts the fields and a line break the notes of one field; both, and
// the backslash that escapes them, are escaped inside a value.
void AppendEscaped(std::wstring& line, std::wstring_view value) {
    for (const wchar_t c : value) {
        switch (c) {
        case L'\\': line += L"\\\\"; break;
        case L'\t': line += L"\\t"; break;
        case L'\n': line += L"\\n"; break;
        case L'\r': line += L"\\r"; break;
        default: line += c;
        }
    }
}

// An escape the line does not use stands for the character after it.
std::wstring Unescaped(std::wstring_view value) {
    std::wstring text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing after it to stand for and is kept as it is.
        if (value[i] != L'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const wchar_t next = value[++i];
        text += next == L't' ? L'\t' : next == L'n' ? L'\n'
                                   : next == L'r'   ? L'\r'
                                                    : next;
    }
    return text;
}

// The notes that fit in MaxHistoryNoteCharacters, then how many did not.
// Room is kept for that count; only the last note may take it, so that
// notes read back are joined again to the same text.
std::wstring JoinedNotes(const std::vector<std::wstring>& notes) {
    constexpr std::size_t CountRoom = 32;
    std::wstring text;
    std::size_t kept = 0;
    for (const std::wstring& note : notes) {
        // With three notes, the first two must end within 4096 - 32 = 4064 characters, while the
        // third may use all 4096. The 1 added below is for the line break.
        const std::size_t room = MaxHistoryNoteCharacters - (kept + 1 < notes.size() ? CountRoom : 0);
        // Stops at the first note that does not fit, even if a shorter one follows, so that the
        // count always speaks of the notes at the end.
        if (text.size() + note.size() + 1 > room) break;
        if (!text.empty()) text += L'\n';
        text += note;
        ++kept;
    }
    if (kept < notes.size()) text += (text.empty() ? L"" : L"\n") + std::to_wstring(notes.size() - kept) + L" more";
    return text;
}

std::vector<std::wstring> SplitNotes(std::wstring_view text) {
    std::vector<std::wstring> notes;
    while (!text.empty()) {
        const auto end = text.find(L'\n');
        // Empty pieces are skipped. A note that held a line break itself comes back as several
        // notes, and the closing "5 more" as a note of its own.
        if (end != 0) notes.emplace_back(text.substr(0, end));
        if (end == std::wstring_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return notes;
}

}  // namespace

std::wstring HistoryLine(const CopyHistoryEntry& entry) {
    std::wstring line;
    const auto field = [&line](std::wstring_view name, std::wstring_view value) {
        if (!line.empty()) line += L'\t';
        line += name;
        line += L'=';
        AppendEscaped(line, value);
    };
    for (const auto& [name, value] : RecordValues(entry.run))
        if (KeptInHistory(name)) field(name, value);
    field(ToolStartedName, entry.toolStarted ? L"yes" : L"no");
    field(WarningsName, JoinedNotes(entry.warnings));
    field(ProblemsName, JoinedNotes(entry.problems));
    return line;
}

std::optional<CopyHistoryEntry> HistoryEntryFromLine(std::wstring_view line, const std::wstring& project) {
    std::map<std::wstring, std::wstring, std::less<>> fields;
    while (!line.empty()) {
        const std::wstring_view field = line.substr(0, line.find(L'\t'));
        // The last field has no tab after it, so the step past the tab is held to what is left;
        // remove_prefix must not go beyond the end.
        line.remove_prefix(std::min(line.size(), field.size() + 1));
        const auto equals = field.find(L'=');
        // The first of a name counts; a field without a name is no field.
        if (equals != std::wstring_view::npos && equals != 0)
            fields.try_emplace(std::wstring(field.substr(0, equals)), Unescaped(field.substr(equals + 1)));
    }
    const auto value = [&](const wchar_t* name) -> std::optional<std::wstring> {
        // Answered before the fields are looked at: the project is the one handed in, whatever the
        // line says.
        if (std::wstring_view(name) == L"Project") return project;
        if (!KeptInHistory(name)) return std::nullopt;
        const auto found = fields.find(std::wstring_view(name));
        return found == fields.end() ? std::nullopt : std::optional<std::wstring>(found->second);
    };
    auto run = RecordFromValues(value);
    // The record's reader decides whether the fields make a run; the notes alone never do.
    if (!run) return std::nullopt;
    CopyHistoryEntry entry;
    entry.run = std::move(*run);
    const auto text = [&](const wchar_t* name) {
        const auto found = fields.find(std::wstring_view(name));
        return found == fields.end() ? std::wstring() : found->second;
    };
    // Only a plain "no" counts, so a line without this field is read as a run whose tool started.
    entry.toolStarted = text(ToolStartedName) != L"no";
    entry.warnings = SplitNotes(text(WarningsName));
    entry.problems = SplitNotes(text(ProblemsName));
    // A run whose tool never started has nothing that ended or was checked.
    if (!entry.toolStarted) {
        entry.run.checked = entry.run.allThere = false;
        entry.run.exitCodeKnown = false;
    }
    return entry;
}

std::wstring HistoryValueName(const HistoryPlace& place) {
    std::wstring name = UtcTimestamp(place.startedAt);
    // The first run of a second has no mark, which leaves its name a bare timestamp; the numbers
    // begin at "#2".
    if (place.sequence > 1) name += SequenceMark + std::to_wstring(place.sequence);
    return name;
}

std::optional<HistoryPlace> ParseHistoryValueName(std::wstring_view name) {
    constexpr std::size_t TimestampLength = 20;
    const auto startedAt = ParseUtcTimestamp(name.substr(0, TimestampLength));
    if (!startedAt) return std::nullopt;
    HistoryPlace place{*startedAt, 1};
    if (name.size() == TimestampLength) return place;
    const std::wstring_view number = name.substr(TimestampLength + 1);
    // Six digits at most keep the number below a million, so the sum below cannot overflow. A
    // leading zero is refused, so that a number has one spelling.
    if (name[TimestampLength] != SequenceMark || number.empty() || number.size() > 6 || number.front() == L'0')
        return std::nullopt;
    unsigned sequence = 0;
    for (const wchar_t digit : number) {
        if (digit < L'0' || digit > L'9') return std::nullopt;
        sequence = sequence * 10 + static_cast<unsigned>(digit - L'0');
    }
    // "#1" is refused because HistoryValueName never writes it: that place has the bare timestamp.
    if (sequence < 2) return std::nullopt;
    place.sequence = sequence;
    return place;
}

std::wstring NewHistoryValueName(std::int64_t startedAt, const std::vector<std::wstring>& taken) {
    HistoryPlace place{startedAt, 1};
    // Goes one past the highest number taken, not to the first free one: with "#3" left and "#2"
    // dropped, the new run gets "#4" and still sorts as the newest of its second.
    for (const std::wstring& name : taken)
        if (const auto other = ParseHistoryValueName(name); other && other->startedAt == startedAt)
            place.sequence = std::max(place.sequence, other->sequence + 1);
    return HistoryValueName(place);
}

std::vector<std::wstring> HistoryValuesToDrop(std::vector<std::wstring> names, std::size_t keep) {
    std::vector<std::wstring> dropped;
    std::vector<std::pair<HistoryPlace, std::wstring>> runs;
    for (std::wstring& name : names) {
        // Only a name the store itself makes is one: "…Z#02" would else sort
        // beside "…Z#2".
        if (const auto place = ParseHistoryValueName(name); place && HistoryValueName(*place) == name)
            runs.emplace_back(*place, std::move(name));
        else
            dropped.push_back(std::move(name));
    }
    // Names that are no run's are dropped even when there is room, and do not count towards
    // `keep`. This return also keeps the unsigned subtraction below from wrapping.
    if (runs.size() <= keep) return dropped;
    // Oldest first, so the surplus is at the front: 102 runs with 100 to keep lose the first two.
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i < runs.size() - keep; ++i) dropped.push_back(std::move(runs[i].second));
    return dropped;
}

std::optional<std::wstring> HistoryValueToUpdate(
    const std::vector<std::pair<std::wstring, std::optional<CopyHistoryEntry>>>& stored, const CopyRecord& result) {
    std::optional<std::pair<HistoryPlace, std::wstring>> newest;
    for (const auto& [name, entry] : stored) {
        const auto place = ParseHistoryValueName(name);
        // Names come from the store and may be anything; one that does not parse, or whose line
        // gave no entry, is passed over.
        if (!place || !entry || !entry->toolStarted || entry->run.startedAt != result.startedAt ||
            !EqualsIgnoreCase(entry->run.operation, result.operation))
            continue;
        // The starts are equal here, so the number decides: "#3" wins over "#2" in whatever order
        // they were stored.
        if (!newest || newest->first < *place) newest.emplace(*place, name);
    }
    if (!newest) return std::nullopt;
    return newest->second;
}

bool ResultUpdatesRun(const CopyHistoryEntry& stored, bool checkedByHand) noexcept {
    return stored.toolStarted && (!checkedByHand || !stored.run.ended);
}

void SortNewestFirst(std::vector<std::pair<HistoryPlace, CopyHistoryEntry>>& runs) {
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
}

}  // namespace core
