/*
 * Stamps a line, hands it to the debugger and appends it as UTF-8 to a log of bounded size. Trace
 * builds the line and asks for the folder; AppendBoundedLines opens the file, trims it through
 * KeepNewest when needed and then writes at the end, all on one handle. The public functions
 * swallow exceptions, so a failed trace does not disturb its caller.
 */
#include "win/Trace.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "core/TextEncoding.h"
#include "core/Trace.h"
#include "win/Shell.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

// Another process (a second instance, an unattended run) may be writing: its
// one open and write take a moment at most.
constexpr int OpenTries = 20;
constexpr DWORD OpenRetryMilliseconds = 1;

UniqueFileHandle OpenForAppending(const std::wstring& path) {
    for (int tries = 0;; ++tries) {
        // Sharing only reads keeps a second writer out until the handle closes, so the size check,
        // trimming and append stay one unit. Read access is for KeepNewest.
        UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only a sharing violation is tried again, with at most 20 opens and 19 pauses; other
        // errors return the empty handle at once.
        if (file || ::GetLastError() != ERROR_SHARING_VIOLATION || tries + 1 >= OpenTries) return file;
        ::Sleep(OpenRetryMilliseconds);
    }
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Keeps the last `keep` bytes of the file from the first whole line in them.
void KeepNewest(HANDLE file, std::uint64_t size, std::size_t keep) {
    std::string tail(static_cast<std::size_t>(size < keep ? size : keep), '\0');
    LARGE_INTEGER from{};
    from.QuadPart = static_cast<LONGLONG>(size - tail.size());
    DWORD read = 0;
    if (!::SetFilePointerEx(file, from, nullptr, FILE_BEGIN) ||
        !::ReadFile(file, tail.data(), static_cast<DWORD>(tail.size()), &read, nullptr))
        return;
    tail.resize(read);
    // The cut can fall inside a line, so everything up to the first line feed goes; without a line
    // feed nothing is kept.
    const std::size_t lineStart = tail.find('\n');
    tail.erase(0, lineStart == std::string::npos ? tail.size() : lineStart + 1);
    // SetEndOfFile cuts at the file pointer, which then stands just after the rewritten tail;
    // without it old bytes would follow.
    if (!::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) || !WriteAll(file, tail)) return;
    ::SetEndOfFile(file);
}

std::wstring Stamped(std::wstring_view line) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t stamp[80];
    std::swprintf(stamp, std::size(stamp), L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu:%lu] ", now.wYear, now.wMonth,
                  now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, ::GetCurrentProcessId(),
                  ::GetCurrentThreadId());
    std::wstring stamped = stamp;
    stamped += line;
    // One line each, whatever the error's text held.
    for (wchar_t& c : stamped)
        if (c == L'\r' || c == L'\n') c = L' ';
    return stamped;
}

}  // namespace

void AppendBoundedLines(const std::wstring& path, std::string_view bytes, std::size_t bound) noexcept {
    try {
        const UniqueFileHandle file = OpenForAppending(path);
        if (!file) return;
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file.get(), &size)) return;
        if (static_cast<std::uint64_t>(size.QuadPart) + bytes.size() > bound) {
            // With a bound of 65536, a file of 65500 bytes and a line of 100 exceed it, so at most
            // the last 32768 bytes stay.
            KeepNewest(file.get(), static_cast<std::uint64_t>(size.QuadPart), bound / 2);
        }
        // An untrimmed file still has its pointer at 0, where the write would overwrite the oldest
        // lines.
        if (!::SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_END)) return;
        (void)WriteAll(file.get(), bytes);
    } catch (...) {
        // Nothing to report a failed trace to.
    }
}

void Trace(std::wstring_view line) noexcept {
    try {
        // The line break is added after Stamped, which would turn it into spaces.
        const std::wstring stamped = Stamped(line) + L"\r\n";
        ::OutputDebugStringW(stamped.c_str());
        const std::wstring folder = LogFolder();
        if (!folder.empty()) AppendBoundedLines(folder + L"\\trace.log", core::EncodeUtf8(stamped));
    } catch (...) {
        // No memory for the line: it is lost.
    }
}

void TraceCaught(std::wstring_view where) noexcept {
    try {
        Trace(std::wstring(where) + L": " + core::CaughtErrorText());
    } catch (...) {
    }
}

}  // namespace win
