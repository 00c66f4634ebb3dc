#pragma once
// Where Wine keeps a Windows path on the host, for the tests that mount or
// label a folder there. Empty when not running under Wine.

#include <windows.h>

#include <string>

namespace testshared {

// Wine's own export, looked up so that nothing else depends on it.
inline std::string UnixPathOf(const std::wstring& windowsPath) {
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return {};
    char* path = toUnix(windowsPath.c_str());
    if (path == nullptr) return {};
    std::string result = path;
    ::HeapFree(::GetProcessHeap(), 0, path);
    return result;
}

}  // namespace testshared
