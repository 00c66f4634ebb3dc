#pragma once
// The registry accessor behind the settings store (Settings.h): named values
// under a key. Every call opens the key afresh and closes it before returning
// (a StateReader or StateWriter holds its key open only while it lives);
// nothing is cached, so a value written by one window is what the next
// reader sees.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "win/UniqueHandle.h"

namespace win {

// Raised for a value of the wrong type, unreadable data, or a write refused
// (its key could not be created, or the value not set).
class RegistryError : public core::Error {
public:
    using core::Error::Error;
};

std::wstring ReadRegString(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                           const std::wstring& defaultValue);
void WriteRegString(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                    const std::wstring& value);
std::int32_t ReadRegInteger(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                            std::int32_t defaultValue);
void WriteRegInteger(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                     std::int32_t value);
bool ReadRegBool(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                 bool defaultValue);
void WriteRegBool(HKEY root, const std::wstring& keyPath, const std::wstring& name, bool value);

// Opens the key, creating it and its parents when needed; a failure is ignored.
void EnsureRegKey(HKEY root, const std::wstring& keyPath);

// Window-state values (the main window's placement subkey) follow looser,
// text-friendly rules: an integer already stored as text stays text, booleans
// are written as "1"/"0", and both forms read back. They are read and written
// through one opening of their key for several values: the placement is read
// at every start and stored at every way out, and each opening costs as much
// as a value's read.
class StateReader {
public:
    StateReader(HKEY root, const std::wstring& keyPath);
    std::int32_t integer(const std::wstring& name, std::int32_t defaultValue) const;
    bool boolean(const std::wstring& name, bool defaultValue) const;

private:
    UniqueHKey key_;  // empty when the key cannot be read: every value is its default
};

// The key is created when missing.
class StateWriter {
public:
    StateWriter(HKEY root, const std::wstring& keyPath);
    void integer(const std::wstring& name, std::int32_t value) const;
    void boolean(const std::wstring& name, bool value) const;

private:
    UniqueHKey key_;  // empty when the key cannot be created: every write fails
};

}  // namespace win

namespace win {

// Keys of many text values and subkeys (the copy records), each read or
// written through one opening with only the rights it needs, and never
// raising: a value that cannot be read is none, a write that fails is false.
class TextValuesReader {
public:
    TextValuesReader(HKEY root, const std::wstring& keyPath);
    explicit operator bool() const noexcept { return static_cast<bool>(key_); }
    // A REG_SZ value; none when missing, of another type, or unreadable.
    std::optional<std::wstring> text(const wchar_t* name) const noexcept;

private:
    UniqueHKey key_;
};

// The key is created when missing.
class TextValuesWriter {
public:
    TextValuesWriter(HKEY root, const std::wstring& keyPath);
    explicit operator bool() const noexcept { return static_cast<bool>(key_); }
    bool text(const std::wstring& name, const std::wstring& value) const noexcept;

private:
    UniqueHKey key_;
};

// The names of a key's subkeys; none when it cannot be listed.
std::vector<std::wstring> RegSubkeyNames(HKEY root, const std::wstring& keyPath) noexcept;
// Removes a key with everything below it; true when it is gone.
bool DeleteRegTree(HKEY root, const std::wstring& keyPath) noexcept;

}  // namespace win
