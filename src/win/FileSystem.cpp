#include "win/FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "win/ErrorBox.h"
#include "win/Result.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

// The folder part of a path, backslash included; empty for a bare name.
std::wstring folderOf(const std::wstring& path) {
    auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// Follows a link to what it points at; an invalid handle when that cannot be reached.
UniqueFileHandle openLinkTarget(const std::wstring& path, DWORD access) {
    return UniqueFileHandle(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

void WriteAll(HANDLE file, std::string_view bytes, const std::wstring& operation) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        ThrowLastErrorIf(!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr), operation.c_str());
        // A write that takes nothing would otherwise loop for ever.
        if (written == 0) throw SystemError(operation, ERROR_WRITE_FAULT);
        done += written;
    }
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

bool FileExists(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A link counts only when its target can be reached.
        UniqueFileHandle target = openLinkTarget(path, 0);
        if (!target) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        return ::GetFileInformationByHandle(target.get(), &info) &&
               !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    return true;
}

bool DirectoryExists(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return static_cast<bool>(openLinkTarget(path, 0));
    }
    return true;
}

EntryKind ReadEntryKind(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Unreadable;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Directory : EntryKind::File;
}

bool RemoveFile(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

core::DirectoryEntry ReadDirectoryEntry(const std::wstring& path) {
    core::DirectoryEntry entry;
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return entry;
        WIN32_FIND_DATAW found{};
        UniqueFindHandle search(::FindFirstFileW(path.c_str(), &found));
        if (!search) return entry;
        attributes = found.dwFileAttributes;
    }
    entry.exists = true;
    entry.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (entry.link) {
        UniqueFileHandle target = openLinkTarget(path, GENERIC_READ);
        BY_HANDLE_FILE_INFORMATION info{};
        if (target && ::GetFileInformationByHandle(target.get(), &info)) {
            entry.targetExists = true;
            entry.targetDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        }
    }
    return entry;
}

std::optional<core::FileStamp> AtomicFileAccess::stampOf(const std::wstring& path) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
    return core::FileStamp{join(data.nFileSizeHigh, data.nFileSizeLow),
                           join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

std::optional<std::string> AtomicFileAccess::readAll(const std::wstring& path) const {
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw SystemError(L"Cannot open file \"" + path + L"\"", error);
    }
    LARGE_INTEGER size{};
    ThrowLastErrorIf(!::GetFileSizeEx(file.get(), &size), [&] { return L"Reading \"" + path + L"\""; });
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        ThrowLastErrorIf(!::ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr),
                         [&] { return L"Reading \"" + path + L"\""; });
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

namespace {

// A file written beside the target that is deleted again unless it was swapped in.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) ::DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::wstring& path() const noexcept { return path_; }
    // It now is the target (or the only copy of the new content): keep it.
    void keep() noexcept { path_.clear(); }

private:
    std::wstring path_;
};

// A new file in a folder, under a name no file has yet (the prefix and four
// hex digits, as GetTempFileName picks them), opened for writing. Unlike
// GetTempFileName, which creates the file and closes it again, this opens
// the file once, and it takes folders longer than MAX_PATH - 14 characters.
UniqueFileHandle createNewFile(const std::wstring& folder, const std::wstring& namePrefix, std::wstring& path) {
    const std::wstring prefix = (folder.empty() ? std::wstring(L".\\") : folder) + namePrefix;
    const unsigned start = (::GetTickCount() ^ ::GetCurrentProcessId()) & 0xFFFFu;
    for (unsigned step = 0; step <= 0xFFFFu; ++step) {
        wchar_t number[16];
        std::swprintf(number, 16, L"%X.tmp", (start + step) & 0xFFFFu);
        path = prefix + number;
        UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
        const DWORD error = ::GetLastError();
        // The name is taken: by a file, or by a folder (which answers "access
        // denied", so only then is the name looked up).
        const bool taken = error == ERROR_FILE_EXISTS ||
                           (error == ERROR_ACCESS_DENIED && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!taken) {
            ::SetLastError(error);
            return {};
        }
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return {};
}

// One try at putting the finished file in the target's place. ReplaceFileW
// keeps the old file's attributes, security and creation time; a target that
// does not exist (yet, or any more) is simply moved into place.
DWORD swapIn(const std::wstring& replacement, const std::wstring& target) {
    // First the access ReplaceFileW asks for, let go at once: a file that
    // another program holds without delete sharing then never reaches
    // ReplaceFileW, whose Wine version leaves an empty temporary file of its
    // own behind each time it finds the target held.
    UniqueFileHandle probe(::CreateFileW(target.c_str(), GENERIC_READ | DELETE | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (probe) {
        probe.reset();
        if (::ReplaceFileW(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr))
            return ERROR_SUCCESS;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return error;
    } else {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return error;
    }
    if (::MoveFileExW(replacement.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    return ::GetLastError();
}

}  // namespace

std::wstring CreateUniqueFile(const std::wstring& folder, const std::wstring& prefix) {
    std::wstring path;
    if (!createNewFile(folder, prefix, path)) return {};
    return path;
}

bool IsPassingLock(unsigned long error) noexcept {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    // ReplaceFileW's own words for a target it could not open or rename.
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return true;
    default:
        return false;
    }
}

bool IsWorthRetrying(unsigned long swapError, const TargetAttributes& target) noexcept {
    if (target.readError == 0 && (target.attributes & FILE_ATTRIBUTE_READONLY)) return false;
    if (IsPassingLock(swapError)) return true;
    return swapError == ERROR_ACCESS_DENIED && target.readError == ERROR_ACCESS_DENIED;
}

namespace {

TargetAttributes readTargetAttributes(const std::wstring& path) {
    TargetAttributes target;
    target.attributes = ::GetFileAttributesW(path.c_str());
    if (target.attributes == INVALID_FILE_ATTRIBUTES) {
        target.readError = ::GetLastError();
        target.attributes = 0;
    }
    return target;
}

}  // namespace

void AtomicFileAccess::replaceAll(const std::wstring& path, std::string_view bytes) {
    std::wstring folder = folderOf(path);
    const DWORD oldAttributes = ::GetFileAttributesW(path.c_str());
    const bool hadFile = oldAttributes != INVALID_FILE_ATTRIBUTES;
    // A read-only file is not replaced (the swap would be refused after the
    // whole new file was written): the system's own reason, at once.
    if (hadFile && (oldAttributes & FILE_ATTRIBUTE_READONLY) && !(oldAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw SystemError(L"Cannot create file \"" + path + L"\"", ERROR_ACCESS_DENIED);
    std::wstring temporary;
    UniqueFileHandle created = createNewFile(folder, L"kst", temporary);
    ThrowLastErrorIf(!created, [&] { return L"Cannot create file \"" + path + L"\""; });
    TemporaryFile replacement(temporary);
    {
        // Closed before the file is swapped in, or deleted on a failure.
        const UniqueFileHandle file = std::move(created);
        WriteAll(file.get(), bytes, L"Writing \"" + path + L"\"");
        ThrowLastErrorIf(!::FlushFileBuffers(file.get()), [&] { return L"Writing \"" + path + L"\""; });
    }
    // Indexers and virus scanners open a file for a few milliseconds without
    // delete sharing; waiting them out for a moment keeps them from failing
    // a save. A file that stays locked still fails, with the old one intact.
    const ULONGLONG deadline = ::GetTickCount64() + ReplaceRetryMilliseconds;
    DWORD pause = 10;
    DWORD error = swapIn(replacement.path(), path);
    while (error != ERROR_SUCCESS && ::GetTickCount64() < deadline &&
           IsWorthRetrying(error, readTargetAttributes(path))) {
        ::Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 200);
        error = swapIn(replacement.path(), path);
    }
    if (error == ERROR_SUCCESS) {
        replacement.keep();
        return;
    }
    // ReplaceFileW can fail after the old file is gone; the new content is
    // then the only copy, and stays where it was written.
    if (hadFile && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const std::wstring kept = replacement.path();
        replacement.keep();
        throw SystemError(L"Cannot create file \"" + path + L"\"; the project was saved as \"" + kept + L"\"",
                          error);
    }
    throw SystemError(L"Cannot create file \"" + path + L"\"", error);
}

}  // namespace win
