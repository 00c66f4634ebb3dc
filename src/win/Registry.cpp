/*
 * Reads and writes named registry values in three manners over the same few calls. The ReadReg and
 * WriteReg functions open the key for each value, give the default for a missing one and raise on
 * bad data or a refused write. The state classes keep one key open for several values and accept
 * integers as text or as REG_DWORD. The text-value classes and the subkey functions report failure
 * through their results instead of raising. Reads of text ask for the size first and then for the
 * data, with a few retries should the value grow in between.
 */
#include "win/Registry.h"

#include <optional>
#include <vector>

#include "win/UniqueHandle.h"

namespace win {
namespace {

// The format must hold a %s: without one, find gives npos and replace throws std::out_of_range.
std::wstring quoted(const wchar_t* format, const std::wstring& name) {
    std::wstring text = format;
    text.replace(text.find(L"%s"), 2, name);
    return text;
}

[[noreturn]] void throwInvalidType(const std::wstring& name) {
    throw RegistryError(quoted(L"Invalid data type for '%s'", name));
}
[[noreturn]] void throwGetFailed(const std::wstring& name) {
    throw RegistryError(quoted(L"Failed to get data for '%s'", name));
}
[[noreturn]] void throwSetFailed(const std::wstring& name) {
    throw RegistryError(quoted(L"Failed to set data for '%s'", name));
}

// A reader opens the key once, with the read rights that test whether it
// exists: those are all a read needs. A key that cannot be opened so means
// "use the default".
UniqueHKey openForRead(HKEY root, const std::wstring& keyPath) {
    UniqueHKey key;
    constexpr REGSAM readRights = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    if (::RegOpenKeyExW(root, keyPath.c_str(), 0, readRights, key.put()) != ERROR_SUCCESS) return {};
    return key;
}

// A writer sets values, and asks a window-state value's type before it
// writes over it: no more rights than that, so that a key the user may only
// write values into is enough.
UniqueHKey openForWrite(HKEY root, const std::wstring& keyPath) {
    UniqueHKey key;
    constexpr REGSAM writeRights = KEY_SET_VALUE | KEY_QUERY_VALUE;
    // Opens the key when it exists and creates it otherwise, so writers need no check beforehand.
    if (::RegCreateKeyExW(root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          writeRights, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return {};
    return key;
}

struct ValueInfo {
    DWORD type = REG_NONE;
    DWORD size = 0;
};

std::optional<ValueInfo> queryValue(HKEY key, const std::wstring& name) {
    ValueInfo info;
    // With no data buffer the call reports type and size alone. Every failure, not just a missing
    // value, comes back as none, which the readers turn into their default.
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &info.type, nullptr, &info.size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return info;
}

bool isText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// How often a text that keeps growing between its size and its read (another
// program writing it meanwhile) is read again before the read fails.
constexpr int GrowingTextReads = 4;

// Text as stored (never expanded), up to its first NUL. A value with no data
// is the empty string whatever its type.
std::wstring readText(HKEY key, const std::wstring& name, const ValueInfo& info) {
    if (info.size == 0) return {};
    std::vector<wchar_t> buffer;
    DWORD type = REG_NONE;
    // In and out: each read takes the room offered and, on ERROR_MORE_DATA, leaves the size
    // needed, from which the next round makes its buffer.
    DWORD size = info.size;
    LSTATUS status = ERROR_MORE_DATA;
    for (int reads = 0; status == ERROR_MORE_DATA && reads < GrowingTextReads; ++reads) {
        // One character more than the data: room for a NUL it lacks.
        buffer.assign((size + 1) / sizeof(wchar_t) + 1, L'\0');
        status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    }
    if (status != ERROR_SUCCESS) throwGetFailed(name);
    // The type is checked as the read itself reported it, since the value may have been replaced
    // after its size was asked.
    if (!isText(type)) throwInvalidType(name);
    // Ends the text where the data ends and drops half a character left by an odd size. Five bytes
    // give a buffer of (5 + 1) / 2 + 1 = 4 characters, and the NUL goes to index 2, over the stray
    // byte.
    buffer[size / sizeof(wchar_t)] = L'\0';
    return std::wstring(buffer.data());
}

// The integer is read into a four-byte buffer: longer data is a failed read,
// data of another type is an invalid type.
std::int32_t readDword(HKEY key, const std::wstring& name) {
    std::int32_t value = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof(value);
    LSTATUS status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(&value), &size);
    // Text stored under the name can fail either way: "12" with its NUL takes 6 bytes and is a
    // failed read, while "1" takes 4, fits, and is refused by its type below.
    if (status != ERROR_SUCCESS) throwGetFailed(name);
    if (type != REG_DWORD) throwInvalidType(name);
    return value;
}

void setValue(HKEY key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    if (::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size) !=
        ERROR_SUCCESS)
        throwSetFailed(name);
}

void setText(HKEY key, const std::wstring& name, const std::wstring& value) {
    // The size is in bytes and counts the closing NUL: "1" is stored as 4 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    setValue(key, name, REG_SZ, value.c_str(), bytes);
}

void setDword(HKEY key, const std::wstring& name, std::int32_t value) {
    setValue(key, name, REG_DWORD, &value, sizeof(value));
}

// Decimal text as the window-state store writes it; anything else is "no number".
std::optional<std::int32_t> parseDecimal(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == L' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    // Empty text, blanks alone or a sign alone hold no digit.
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        // Checked at each digit, so the 64-bit value cannot overflow however long the text is. The
        // bound is one above INT32_MAX to let the digits of INT32_MIN through before the sign is
        // applied.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // 2147483648 passes the loop but is refused here, while -2147483648 is kept.
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

// The handle returned is dropped at once, which closes the key again.
void EnsureRegKey(HKEY root, const std::wstring& keyPath) { openForWrite(root, keyPath); }

std::wstring ReadRegString(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                           const std::wstring& defaultValue) {
    UniqueHKey key = openForRead(root, keyPath);
    if (!key) return defaultValue;
    auto info = queryValue(key.get(), name);
    // The default stands in only for a value that cannot be queried; one that is there but is not
    // text raises in readText, unless it has no data.
    if (!info) return defaultValue;
    return readText(key.get(), name, *info);
}

void WriteRegString(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                    const std::wstring& value) {
    UniqueHKey key = openForWrite(root, keyPath);
    if (!key) throwSetFailed(name);
    setText(key.get(), name, value);
}

std::int32_t ReadRegInteger(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                            std::int32_t defaultValue) {
    UniqueHKey key = openForRead(root, keyPath);
    // Asked first so that a missing value gives the default, where readDword would raise.
    if (!key || !queryValue(key.get(), name)) return defaultValue;
    return readDword(key.get(), name);
}

void WriteRegInteger(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                     std::int32_t value) {
    UniqueHKey key = openForWrite(root, keyPath);
    if (!key) throwSetFailed(name);
    setDword(key.get(), name, value);
}

bool ReadRegBool(HKEY root, const std::wstring& keyPath, const std::wstring& name,
                 bool defaultValue) {
    // Any stored number but 0 reads as true.
    return ReadRegInteger(root, keyPath, name, defaultValue ? 1 : 0) != 0;
}

void WriteRegBool(HKEY root, const std::wstring& keyPath, const std::wstring& name, bool value) {
    WriteRegInteger(root, keyPath, name, value ? 1 : 0);
}

StateReader::StateReader(HKEY root, const std::wstring& keyPath) : key_(openForRead(root, keyPath)) {}

std::int32_t StateReader::integer(const std::wstring& name, std::int32_t defaultValue) const {
    if (!key_) return defaultValue;
    auto info = queryValue(key_.get(), name);
    if (!info) return defaultValue;
    // Text that is no decimal number, such as "abc" or an empty value, gives the default. A value
    // neither text nor REG_DWORD still raises, through readDword.
    if (isText(info->type))
        return parseDecimal(readText(key_.get(), name, *info)).value_or(defaultValue);
    return readDword(key_.get(), name);
}

bool StateReader::boolean(const std::wstring& name, bool defaultValue) const {
    return integer(name, defaultValue ? 1 : 0) != 0;
}

StateWriter::StateWriter(HKEY root, const std::wstring& keyPath) : key_(openForWrite(root, keyPath)) {}

void StateWriter::integer(const std::wstring& name, std::int32_t value) const {
    if (!key_) throwSetFailed(name);
    // The stored type decides the form written, so the old value has to be looked at before it is
    // replaced. A missing value starts as REG_DWORD.
    auto info = queryValue(key_.get(), name);
    if (info && info->type == REG_SZ)
        setText(key_.get(), name, std::to_wstring(value));
    else
        setDword(key_.get(), name, value);
}

void StateWriter::boolean(const std::wstring& name, bool value) const {
    if (!key_) throwSetFailed(name);
    // Written as text whatever was stored before; StateReader reads it back through parseDecimal.
    setText(key_.get(), name, value ? L"1" : L"0");
}

}  // namespace win

namespace win {

TextValuesReader::TextValuesReader(HKEY root, const std::wstring& keyPath) {
    if (::RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_QUERY_VALUE, key_.put()) != ERROR_SUCCESS) key_.reset();
}

std::optional<std::wstring> TextValuesReader::text(const wchar_t* name) const noexcept {
    if (!key_) return std::nullopt;
    try {
        DWORD type = REG_NONE, size = 0;
        if (::RegQueryValueExW(key_.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return std::nullopt;
        // A value that grows between the two calls is asked again, larger.
        for (int attempt = 0; attempt < 4; ++attempt) {
            // One character more than the data needs: 10 bytes make a buffer of 6 characters, and
            // the size offered to the call becomes 12.
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
            const LSTATUS status =
                ::RegQueryValueExW(key_.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
            // The failed call has left the size now needed, and the next attempt allocates from
            // it.
            if (status == ERROR_MORE_DATA) continue;
            if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
            // The size now counts the bytes read. The closing NULs are cut off below, but a NUL
            // inside the text stays, unlike in readText, which stops at the first.
            text.resize(size / sizeof(wchar_t));
            while (!text.empty() && text.back() == L'\0') text.pop_back();
            return text;
        }
        return std::nullopt;
    } catch (...) {
        // Running out of memory also ends here, as the method must not throw.
        return std::nullopt;
    }
}

TextValuesWriter::TextValuesWriter(HKEY root, const std::wstring& keyPath) {
    if (::RegCreateKeyExW(root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          key_.put(), nullptr) != ERROR_SUCCESS)
        key_.reset();
}

bool TextValuesWriter::text(const std::wstring& name, const std::wstring& value) const noexcept {
    if (!key_) return false;
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key_.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            bytes) == ERROR_SUCCESS;
}

std::vector<std::wstring> RegSubkeyNames(HKEY root, const std::wstring& keyPath) noexcept {
    std::vector<std::wstring> names;
    try {
        UniqueHKey key;
        if (::RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, key.put()) != ERROR_SUCCESS)
            return names;
        wchar_t name[256];  // the longest key name the registry allows, and its end
        for (DWORD i = 0;; ++i) {
            // Set anew for each name: the call takes the buffer's room here and replaces it with
            // the name's length, without the NUL.
            DWORD length = 256;
            if (::RegEnumKeyExW(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
    } catch (...) {
    }
    // Names gathered before a failure are still returned.
    return names;
}

bool DeleteRegTree(HKEY root, const std::wstring& keyPath) noexcept {
    const LSTATUS status = ::RegDeleteTreeW(root, keyPath.c_str());
    // A key that was not there counts as removed.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace win
