#pragma once
// The program's settings as a test sees them: raw typed values under
// HKEY_CURRENT_USER, written and read without the program's own code, so a test
// can plant a wrongly typed value or check exactly what was stored.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

inline constexpr const wchar_t* SettingsKey = L"Software\\Quorvane\\Kestomar";
inline constexpr const wchar_t* MainFormStateKey = L"Software\\Quorvane\\Kestomar\\frmMainFormState";

struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> bytes;

    // The bytes as UTF-16 up to the first NUL; throws unless REG_SZ or REG_EXPAND_SZ.
    std::wstring string() const;
    // Throws unless REG_DWORD.
    DWORD dword() const;
};

// Removes the settings key with everything below it; no error when it is absent.
void deleteSettings();

bool keyExists(const std::wstring& key);
std::vector<std::wstring> valueNames(const std::wstring& key);

// Values of keys below HKEY_CURRENT_USER; a missing key is created.
void writeString(const std::wstring& key, const std::wstring& name, const std::wstring& value, DWORD type = REG_SZ);
void writeDword(const std::wstring& key, const std::wstring& name, DWORD value);
void writeRaw(const std::wstring& key, const std::wstring& name, DWORD type, const std::vector<std::uint8_t>& bytes);

// Empty when the key or the value does not exist.
std::optional<RegistryValue> readValue(const std::wstring& key, const std::wstring& name);

}  // namespace e2e
