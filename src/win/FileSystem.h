#pragma once
// File-system questions and whole-file access, in the system's own terms.

#include <optional>
#include <string>
#include <string_view>

#include "core/ExecutableSetting.h"
#include "core/IniProjectStore.h"

namespace win {

// An existing entry that is not a directory; links are followed.
bool FileExists(const std::wstring& path);
// An existing directory; links are followed.
bool DirectoryExists(const std::wstring& path);

// What a path names itself (a link is not followed): nothing whose
// attributes can be read, a file, or a directory.
enum class EntryKind { Unreadable, File, Directory };
EntryKind ReadEntryKind(const std::wstring& path);

// Deletes a file; true when it was deleted. A failure is not reported: it is
// for files the program leaves behind at most, like its temporary list file.
bool RemoveFile(const std::wstring& path);

// The entry itself (a link is not followed for exists/directory) and, for a
// link, whether its target can be opened. An entry whose attributes cannot be
// read for a reason other than its absence (in use by the system, say) is
// looked up in its folder instead.
core::DirectoryEntry ReadDirectoryEntry(const std::wstring& path);

// Errors that another program's open handle causes and that go away when it
// closes the file, so a replacement is worth trying again.
bool IsPassingLock(unsigned long error) noexcept;
// How long a replacement keeps trying while the file is held.
inline constexpr unsigned long ReplaceRetryMilliseconds = 2000;

// Reads and replaces whole files. A replacement is written to a new file in the
// same folder and swapped in only when complete, so a failed save (disk full,
// drive pulled out, file held open by another program) leaves the old file
// whole and no temporary file behind. The swap keeps the old file's
// attributes and security, and is retried for a short while when another
// program holds the file.
class AtomicFileAccess final : public core::FileAccess {
public:
    std::optional<std::string> readAll(const std::wstring& path) const override;
    void replaceAll(const std::wstring& path, std::string_view bytes) override;
};

// Writes all the bytes to an open file, in pieces the system accepts; a
// failed write throws a SystemError for `operation` (e.g. "Writing \"x\"").
void WriteAll(void* file, std::string_view bytes, const std::wstring& operation);

}  // namespace win
