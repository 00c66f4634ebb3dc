#pragma once
// The copy tool at its install place, for the tests of the start-up check
// that finds it there.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testshared {

inline const std::wstring DefaultToolPath = L"C:\\Program Files\\TeraCopy\\TeraCopy.exe";

// A stand-in at DefaultToolPath for the test's duration. A file found there
// (another test's stand-in) is moved aside and put back at the end.
class DefaultInstall {
public:
    DefaultInstall() {
        if (::GetFileAttributesW(DefaultToolPath.c_str()) != INVALID_FILE_ATTRIBUTES)
            saved_ = ::MoveFileExW(DefaultToolPath.c_str(), savedPath().c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        createdFolder_ = ::CreateDirectoryW(folder().c_str(), nullptr) != FALSE;
    }
    ~DefaultInstall() {
        ::DeleteFileW(DefaultToolPath.c_str());
        if (saved_) ::MoveFileExW(savedPath().c_str(), DefaultToolPath.c_str(), MOVEFILE_REPLACE_EXISTING);
        if (createdFolder_) ::RemoveDirectoryW(folder().c_str());
    }
    DefaultInstall(const DefaultInstall&) = delete;
    DefaultInstall& operator=(const DefaultInstall&) = delete;

    // True when the stand-in was written.
    bool install() const {
        std::ofstream file(std::filesystem::path(DefaultToolPath), std::ios::binary);
        file << "MZ stand-in";
        file.close();
        return !file.fail();
    }

private:
    static std::wstring folder() { return DefaultToolPath.substr(0, DefaultToolPath.find_last_of(L'\\')); }
    static std::wstring savedPath() { return DefaultToolPath + L".kestomar-test-saved"; }
    bool saved_ = false;
    bool createdFolder_ = false;
};

}  // namespace testshared
