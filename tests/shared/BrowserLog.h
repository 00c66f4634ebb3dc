#pragma once
// What the test prefix's stand-in browser was asked to open. The prefix names
// scripts/record-browser as Wine's browser; it appends each address to
// $KESTOMAR_BROWSER_LOG, or to opened-urls.txt in the prefix. The script runs
// outside Windows with the environment Wine itself was started with, so a
// variable set by a Windows process never reaches it: the log is found, not
// chosen, and a test reads only the lines added since it began.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/WaitUntil.h"

namespace testshared {

class BrowserLog {
public:
    BrowserLog() : path_(locate()), start_(size()) {}

    // Addresses opened since construction, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::ifstream in{path_, std::ios::binary};
        if (!in) return result;
        in.seekg(static_cast<std::streamoff>(start_));
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    // As lines(), once `count` have come or the time is up.
    std::vector<std::string> waitFor(std::size_t count, DWORD milliseconds = 10000) const {
        std::vector<std::string> seen;
        WaitUntil(
            [&] {
                seen = lines();
                return seen.size() >= count;
            },
            std::chrono::milliseconds(milliseconds), [] { ::Sleep(50); });
        return seen;
    }

    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path locate() {
        char buffer[4096] = {};
        std::string unixPath;
        if (::GetEnvironmentVariableA("KESTOMAR_BROWSER_LOG", buffer, sizeof(buffer)) && buffer[0]) {
            unixPath = buffer;
        } else if (::GetEnvironmentVariableA("WINEPREFIX", buffer, sizeof(buffer)) && buffer[0]) {
            unixPath = std::string(buffer) + "/opened-urls.txt";
        } else {
            return {};
        }
        using ToDos = wchar_t*(__cdecl*)(const char*);
        auto toDos = reinterpret_cast<ToDos>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_dos_file_name")));
        if (!toDos) return {};
        std::filesystem::path path;
        if (wchar_t* name = toDos(unixPath.c_str())) {
            path = name;
            ::HeapFree(::GetProcessHeap(), 0, name);
        }
        return path;
    }
    std::uintmax_t size() const {
        std::error_code ignored;
        const auto bytes = std::filesystem::file_size(path_, ignored);
        return ignored ? 0 : bytes;
    }

    std::filesystem::path path_;
    std::uintmax_t start_;
};

}  // namespace testshared
