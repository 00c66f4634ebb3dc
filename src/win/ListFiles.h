#pragma once
// The copy tool's list files this program has made and not yet deleted, kept
// in the settings store so that a later start can remove the ones left
// behind: one a copy tool was still reading when the program ended, or one
// of a program that crashed. A subkey of the settings key holds a value per
// file, named by its path; its text is the ID of the process that made it,
// '|', and the copy tool's executable that was given the file (empty while
// no tool has it). Nothing here raises: a file that cannot be noted or
// deleted is left as it is.

#include <string>
#include <utility>
#include <vector>

namespace win {

inline constexpr const wchar_t* ListFilesSubkey = L"ListFiles";

struct NotedListFile {
    std::wstring path;
    unsigned long maker = 0;  // the ID of the process that made it
    std::wstring tool;        // empty: no copy tool was given it
};

// Notes the file as made by this process, and as given to `tool`.
void NoteListFile(const std::wstring& path, const std::wstring& tool = {}) noexcept;
// Deletes the file and its note.
void ForgetListFile(const std::wstring& path) noexcept;
// The files noted now.
std::vector<NotedListFile> NotedListFiles() noexcept;
// Deletes each of `files` (and its note) that nothing can still use: the
// process that made it has ended, and no process of its tool runs.
// Blocking: call it from a thread of its own.
void RemoveListFilesLeftBehind(const std::vector<NotedListFile>& files) noexcept;

}  // namespace win
