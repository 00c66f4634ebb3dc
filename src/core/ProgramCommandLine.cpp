/*
 * Finds where the program's name ends, then looks past it for one character that is neither blank
 * nor tab.
 */
#include "core/ProgramCommandLine.h"

namespace core {

bool HasProgramArguments(std::wstring_view commandLine) {
    std::size_t end = 0;
    if (!commandLine.empty() && commandLine.front() == L'"') {
        end = commandLine.find(L'"', 1);
        // Without a closing quote the whole line is the name, leaving no arguments.
        end = end == std::wstring_view::npos ? commandLine.size() : end + 1;
    } else {
        end = commandLine.find_first_of(L" \t");
        if (end == std::wstring_view::npos) end = commandLine.size();
    }
    return commandLine.find_first_not_of(L" \t", end) != std::wstring_view::npos;
}

}  // namespace core
