#include "win/FileSystem.h"

#include <windows.h>

#include <algorithm>

#include "win/ErrorBox.h"
#include "win/ScopeExit.h"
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
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
            const DWORD error = ::GetLastError();
            throw SystemError(operation, error);
        }
        // A write that takes nothing would otherwise loop for ever.
        if (written == 0) throw SystemError(operation, ERROR_WRITE_FAULT);
        done += written;
    }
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

std::optional<std::string> AtomicFileAccess::readAll(const std::wstring& path) const {
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw SystemError(L"Cannot open file \"" + path + L"\"", error);
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"Reading \"" + path + L"\"", error);
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!::ReadFile(file.get(), bytes.data() + done, chunk, &read, nullptr)) {
            const DWORD error = ::GetLastError();
            throw SystemError(L"Reading \"" + path + L"\"", error);
        }
        if (read == 0) break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

void AtomicFileAccess::replaceAll(const std::wstring& path, std::string_view bytes) {
    std::wstring folder = folderOf(path);
    wchar_t temporary[MAX_PATH + 1] = {};
    if (!::GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"kst", 0, temporary)) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"Cannot create file \"" + path + L"\"", error);
    }
    const std::wstring temporaryPath = temporary;
    auto removeTemporary = ScopeExit([&] { ::DeleteFileW(temporaryPath.c_str()); });
    {
        UniqueFileHandle file(::CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            const DWORD error = ::GetLastError();
            throw SystemError(L"Cannot create file \"" + path + L"\"", error);
        }
        WriteAll(file.get(), bytes, L"Writing \"" + path + L"\"");
        if (!::FlushFileBuffers(file.get())) {
            const DWORD error = ::GetLastError();
            throw SystemError(L"Writing \"" + path + L"\"", error);
        }
    }
    // MOVEFILE_REPLACE_EXISTING swaps the complete file in with one rename;
    // the old content stays until then.
    if (!::MoveFileExW(temporaryPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        throw SystemError(L"Cannot create file \"" + path + L"\"", error);
    }
    removeTemporary.release();
}

}  // namespace win
