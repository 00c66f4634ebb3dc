/*
 * Holds the fixed entries of the two editable lists and translates between the caption a user sees
 * and the value the copy tool is given, passing text that matches no entry through unchanged.
 */
#include "core/CopyOptions.h"

#include "core/TextCase.h"

namespace core {
namespace {

constexpr ListEntry Operations[] = {
    {L"Copy", L"Copy"},
    {L"Move", L"Move"},
    {L"Test", L"Test"},
};

// DefaultProcessingIndex counts into this table, so index 2 has to stay "Overwrite Older" when
// entries are added or moved.
constexpr ListEntry Processings[] = {
    {L"Skip All", L"/SkipAll"},
    {L"Overwrite All", L"/OverwriteAll"},
    {L"Overwrite Older", L"/OverwriteOlder"},
    {L"Overwrite Different Size", L"/OverwriteDiffSize"},
    {L"Rename Copied", L"/RenameCopied"},
    {L"Rename Destination", L"/RenameDestination"},
};

}  // namespace

std::span<const ListEntry> OperationEntries() { return Operations; }
std::span<const ListEntry> ProcessingEntries() { return Processings; }

std::wstring EditableListValue(std::span<const ListEntry> entries, std::wstring_view text) {
    for (const ListEntry& entry : entries) {
        if (EqualsIgnoreCase(entry.caption, text)) {
            // An entry with an empty value ends the search, and its caption is returned as typed.
            if (*entry.value) return entry.value;
            break;
        }
    }
    return std::wstring(text);
}

std::wstring EditableListCaption(std::span<const ListEntry> entries, std::wstring_view value) {
    for (const ListEntry& entry : entries)
        if (*entry.value != L'\0' && EqualsIgnoreCase(entry.value, value)) return entry.caption;
    return std::wstring(value);
}

}  // namespace core
