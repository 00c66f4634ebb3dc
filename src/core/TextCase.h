#pragma once

#include <string_view>

namespace core {

// Letter-case folding for looking names up (INI sections and keys, list
// entries). It must give the same answer on every machine and in every test,
// so it is a fixed table rather than the C library's locale-dependent
// towupper: each lower-case letter of ASCII, Latin-1, Latin Extended-A, basic
// Greek and basic Cyrillic maps to its simple upper-case partner; every other
// character, including the dotted and dotless i (U+0130, U+0131), is left as
// it is.
wchar_t FoldCase(wchar_t c) noexcept;

bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) noexcept;

}  // namespace core
