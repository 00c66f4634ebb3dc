/*
 * Reads and writes raw values under HKEY_CURRENT_USER through a key handle that closes itself. The
 * typed writers turn their value into bytes and share one raw write, which creates the key.
 * Readers open without creating, so looking at a key never brings it into being, and report one
 * they cannot open as absent. Failed writes and deletions end the test step with a HarnessError
 * that carries the system's text.
 */
#include "support/TestRegistry.h"

#include <cstring>

#include "support/Wait.h"

namespace e2e {

namespace {

class Key {
public:
    // Creating either succeeds or throws. Opening never throws: any failure, not just a missing
    // key, leaves a null handle, so callers must test get() before using it.
    Key(const std::wstring& path, bool create) {
        const LSTATUS status = create ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                                          KEY_READ | KEY_WRITE, nullptr, &key_, nullptr)
                                      : ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key_);
        if (status != ERROR_SUCCESS) key_ = nullptr;
        if (create && !key_) fail(status, L"Cannot create HKCU\\" + path);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (key_) ::RegCloseKey(key_);
    }
    HKEY get() const { return key_; }

    // Registry calls return their error code instead of setting the thread's last error, which is
    // where lastErrorText looks for it.
    [[noreturn]] static void fail(LSTATUS status, const std::wstring& message) {
        ::SetLastError(static_cast<DWORD>(status));
        throw HarnessError(lastErrorText(message));
    }

private:
    HKEY key_ = nullptr;
};

}  // namespace

std::wstring RegistryValue::string() const {
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw HarnessError("Registry value is not a string");
    // The stored size need not be a multiple of two: 7 bytes give 3 characters and the odd byte is
    // dropped.
    std::wstring value(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(value.data(), bytes.data(), value.size() * sizeof(wchar_t));
    // Data stored without a NUL is kept whole, as find then returns npos.
    return value.substr(0, value.find(L'\0'));
}

DWORD RegistryValue::dword() const {
    if (type != REG_DWORD || bytes.size() != sizeof(DWORD)) throw HarnessError("Registry value is not a DWORD");
    DWORD value = 0;
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value;
}

void deleteSettings() {
    const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, SettingsKey);
    // An absent key counts as deleted, so the fixture can call this before and after a test that
    // stored nothing.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        Key::fail(status, L"Cannot delete HKCU\\" + std::wstring(SettingsKey));
}

bool keyExists(const std::wstring& key) { return Key(key, false).get() != nullptr; }

std::vector<std::wstring> valueNames(const std::wstring& key) {
    Key opened(key, false);
    std::vector<std::wstring> names;
    if (!opened.get()) return names;
    for (DWORD index = 0;; ++index) {
        // A value name has at most 16383 characters, so this holds the longest one and its NUL.
        wchar_t name[16384];
        // The call overwrites this with the length of the name found, without the NUL, so it must
        // be set again on each pass.
        DWORD length = 16384;
        if (::RegEnumValueW(opened.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

void writeRaw(const std::wstring& key, const std::wstring& name, DWORD type, const std::vector<std::uint8_t>& bytes) {
    Key opened(key, true);
    const LSTATUS status =
        ::RegSetValueExW(opened.get(), name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) Key::fail(status, L"Cannot write " + key + L"\\" + name);
}

void writeString(const std::wstring& key, const std::wstring& name, const std::wstring& value, DWORD type) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(value.c_str());
    // The terminating NUL is stored with the text: "ab" becomes 6 bytes.
    writeRaw(key, name, type, {begin, begin + (value.size() + 1) * sizeof(wchar_t)});
}

void writeDword(const std::wstring& key, const std::wstring& name, DWORD value) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(&value);
    writeRaw(key, name, REG_DWORD, {begin, begin + sizeof(value)});
}

std::optional<RegistryValue> readValue(const std::wstring& key, const std::wstring& name) {
    Key opened(key, false);
    if (!opened.get()) return std::nullopt;
    RegistryValue value;
    DWORD size = 0;
    // Without a buffer the call gives just the type and the size, which sizes the buffer for the
    // second call.
    if (::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.bytes.resize(size);
    const LSTATUS status =
        ::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    if (status != ERROR_SUCCESS) Key::fail(status, L"Cannot read " + key + L"\\" + name);
    // The second call reports the bytes it really stored, which may be fewer than first announced.
    value.bytes.resize(size);
    return value;
}

}  // namespace e2e
