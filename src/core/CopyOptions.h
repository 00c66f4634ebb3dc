#pragma once
// The choices of the copy options dialog: the entries of its two editable
// lists, each caption carrying the word or switch the copy tool is given.

#include <span>
#include <string>
#include <string_view>

namespace core {

struct ListEntry {
    const wchar_t* caption;
    const wchar_t* value;
};

std::span<const ListEntry> OperationEntries();
std::span<const ListEntry> ProcessingEntries();

inline constexpr int DefaultOperationIndex = 0;   // "Copy"
inline constexpr int DefaultProcessingIndex = 2;  // "Overwrite Older"

// The value of an editable list: the value of the entry whose caption equals
// the text without regard to case, or the text itself when none does (or
// that entry's value is empty).
std::wstring EditableListValue(std::span<const ListEntry> entries, std::wstring_view text);
// The caption the user knows a value by: the caption of the entry whose value
// equals it without regard to case, or the value itself when none does.
std::wstring EditableListCaption(std::span<const ListEntry> entries, std::wstring_view value);

}  // namespace core
