#pragma once
// A fresh folder under the Windows temp folder for one test, removed with
// everything in it when the test ends (and the parent they share once empty).

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class TempFolder {
public:
    // %TEMP%\kestomar-e2e\<name>; anything left there by an earlier run is removed first.
    explicit TempFolder(const std::wstring& name);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const noexcept { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

    // Creates missing parent folders; returns the full path.
    std::filesystem::path writeFile(const std::filesystem::path& relative, const std::string& bytes) const;
    std::filesystem::path makeFolder(const std::filesystem::path& relative) const;
    std::string readFile(const std::filesystem::path& relative) const;  // throws when missing
    // Names of the files and folders directly inside, sorted.
    std::vector<std::wstring> list(const std::filesystem::path& relative = {}) const;

private:
    std::filesystem::path path_;
};

}  // namespace e2e
