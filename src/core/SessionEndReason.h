#pragma once
// What the session-end screen of Windows says while unsaved changes hold a log
// off or shut down up: the screen covers the save question, so the reason
// must name the project on its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// A project's name longer than this is cut (and ends in "..."): the screen
// gives each program a line or two, and the system takes a reason of at most
// 255 characters.
inline constexpr std::size_t SessionEndReasonNameLimit = 64;

// "Unsaved changes to project "<name>"", or "... to an untitled project"
// when the project has never been saved (an empty file name).
std::wstring SessionEndReason(std::wstring_view projectFileName);

}  // namespace core
