#pragma once
// The program's own command line, as Windows hands it over in one string.
#include <string_view>

namespace core {

// Whether anything follows the program's name. The name is read the way
// CommandLineToArgvW reads it: from a double quote up to the next one (no
// escapes), otherwise up to the first blank or tab. Only blanks and tabs
// after it mean no arguments; anything else, even "" alone, is an argument.
// A start without arguments then needs no full split, and no shell library.
bool HasProgramArguments(std::wstring_view commandLine);

}  // namespace core
