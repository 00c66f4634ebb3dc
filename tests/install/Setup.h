#pragma once
// The setup program as a user meets it: where it puts things, how it is run
// silently, and what the shell needs to open a project file by its type.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Wait.h"

namespace install {

inline constexpr const wchar_t* UninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kestomar";
inline constexpr const wchar_t* UninstallRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const wchar_t* ExtensionKey = L"Software\\Classes\\.vlpj";
inline constexpr const wchar_t* ProgIdKey = L"Software\\Classes\\Quorvane.Kestomar.Project";

// %LOCALAPPDATA%\Programs\Kestomar, as the system names it for this user.
std::filesystem::path installFolder();
std::filesystem::path installedExe();
// The user's Start menu programs folder.
std::filesystem::path startMenuShortcut();

// A Linux path of the build, as Windows programs under Wine reach it.
std::filesystem::path fromBuild(const char* unixPath);

// Runs a command line (the program first, quoted) and returns its exit code.
DWORD runAndWait(const std::wstring& commandLine, e2e::Timeout timeout = std::chrono::seconds{60});

// "<setup> /S"; the exit code.
DWORD installSilently(const std::filesystem::path& setup);

// Runs the QuietUninstallString of the programs-list entry, then waits until
// the installed files and the entry are gone: the uninstaller copies itself to
// the temp folder and runs from there, so the started process ends before it is done.
void uninstallSilently();

// Removes whatever an interrupted earlier run may have left installed.
void removeLeftovers();

// A string value under HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE; empty when absent.
std::optional<std::wstring> readString(HKEY root, const std::wstring& key, const std::wstring& name);
bool keyExists(HKEY root, const std::wstring& key);
std::vector<std::wstring> subkeys(HKEY root, const std::wstring& key);

// Copies a key of HKCU with everything below it to the same path under HKLM.
void copyToMachine(const std::wstring& key);
void deleteTree(HKEY root, const std::wstring& key);

// The target of a shell link.
std::filesystem::path shortcutTarget(const std::filesystem::path& link);

// Processes whose executable file is named `name` (e.g. L"Kestomar.exe").
std::vector<DWORD> processesNamed(const std::wstring& name);
std::filesystem::path processImage(DWORD pid);

// FileVersion of an executable's first translation.
std::wstring fileVersion(const std::filesystem::path& exe);

std::string readBytes(const std::filesystem::path& file);

}  // namespace install
