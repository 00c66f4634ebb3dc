#pragma once
// File-system questions and whole-file access, in the system's own terms.

#include <optional>
#include <string>
#include <string_view>

#include "core/ExecutableSetting.h"
#include "core/IniProjectStore.h"

namespace win {

// The path made absolute in this process's current folder, as the system
// resolves a relative path; as given when it cannot be (an empty path).
// Only the text is worked on: nothing is looked up on the disk.
std::wstring FullPath(const std::wstring& path);

// An existing entry that is not a directory; links are followed.
bool FileExists(const std::wstring& path);
// An existing directory; links are followed.
bool DirectoryExists(const std::wstring& path);

// What a path names itself (a link is not followed): nothing whose
// attributes can be read, a file, or a directory.
enum class EntryKind {
    Unreadable,
    File,
    Directory
};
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

// What the target's attributes said when a swap had failed: the attribute
// bits, or the error that reading them gave.
struct TargetAttributes {
    unsigned long attributes = 0;
    unsigned long readError = 0;  // 0: the attributes were read
};
// Whether a failed swap is worth trying again. "Access denied" has lasting
// causes (a read-only file, no right to replace it) and one passing cause (a
// delete still pending while another program holds the file, which also
// denies reading its attributes); the attributes tell them apart. A
// read-only file never becomes writable by waiting.
bool IsWorthRetrying(unsigned long swapError, const TargetAttributes& target) noexcept;
// How long a replacement keeps trying while the file is held.
inline constexpr unsigned long ReplaceRetryMilliseconds = 2000;

// Reads and replaces whole files. A replacement is written to a new file in the
// same folder and swapped in only when complete, so a failed save (disk full,
// drive pulled out, file held open by another program) leaves the old file
// whole and no temporary file behind. The swap keeps the old file's
// attributes and security, and is retried for a short while when another
// program holds the file; a read-only file fails at once.
class AtomicFileAccess final : public core::FileAccess {
public:
    // The size and last-write time the file system keeps, read without
    // opening the file (one look-up, also on a share).
    std::optional<core::FileStamp> stampOf(const std::wstring& path) const override;
    std::optional<std::string> readAll(const std::wstring& path) const override;
    void replaceAll(const std::wstring& path, std::string_view bytes) override;
};

// Creates a new empty file in a folder (a path ending in a backslash; empty
// for the current folder) named `prefix`, up to four hex digits and ".tmp",
// as GetTempFileName names them, and returns its path; empty when none could
// be created (GetLastError says why). Unlike GetTempFileName it takes folders
// of any length.
std::wstring CreateUniqueFile(const std::wstring& folder, const std::wstring& prefix);

// Writes all the bytes to an open file, in pieces the system accepts; a
// failed write throws a SystemError for `operation` (e.g. "Writing \"x\"").
void WriteAll(void* file, std::string_view bytes, const std::wstring& operation);

}  // namespace win
