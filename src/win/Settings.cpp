/*
 * Turns typed settings into registry values of the current user and back. A reader or writer
 * object holds only a value's name; its call goes to the overload for its type, which adds the key
 * and passes on to the registry helpers. The window placement and the drive identity are put
 * together from several values in functions of their own. StoredCopySettings answers each question
 * of a copy run with a fresh read.
 */
#include "win/Settings.h"

#include <cwchar>

#include "win/Registry.h"

namespace win {
namespace settings {
namespace {

// The store's three kinds of value, chosen by the type a setting is read as.
std::wstring read(const wchar_t* name, const std::wstring& value) {
    return ReadRegString(HKEY_CURRENT_USER, SettingsKey, name, value);
}
void write(const wchar_t* name, const std::wstring& value) {
    WriteRegString(HKEY_CURRENT_USER, SettingsKey, name, value);
}
std::int32_t read(const wchar_t* name, std::int32_t value) {
    return ReadRegInteger(HKEY_CURRENT_USER, SettingsKey, name, value);
}
void write(const wchar_t* name, std::int32_t value) {
    WriteRegInteger(HKEY_CURRENT_USER, SettingsKey, name, value);
}
// Without an overload of its own a bool would promote to std::int32_t and go through the integer
// helpers.
bool read(const wchar_t* name, bool value) {
    return ReadRegBool(HKEY_CURRENT_USER, SettingsKey, name, value);
}
void write(const wchar_t* name, bool value) {
    WriteRegBool(HKEY_CURRENT_USER, SettingsKey, name, value);
}

}  // namespace

template <typename T>
T Reader<T>::operator()(const T& defaultValue) const {
    return read(name, defaultValue);
}
template <typename T>
void Writer<T>::operator()(const T& value) const {
    write(name, value);
}
// The template bodies are visible only here, so these instantiations are what other files link to.
// A setting of a fourth type needs its own read and write overloads and a pair of lines here.
template struct Reader<std::wstring>;
template struct Writer<std::wstring>;
template struct Reader<std::int32_t>;
template struct Writer<std::int32_t>;
template struct Reader<bool>;
template struct Writer<bool>;

WindowPlacementValues ReadMainWindowPlacement(std::int32_t defaultLeft, std::int32_t defaultTop,
                                              std::int32_t defaultWidth, std::int32_t defaultHeight) {
    EnsureRegKey(HKEY_CURRENT_USER, SettingsKey);
    // Everything is read before anything is applied, so a value that cannot
    // be read leaves the whole default placement in force.
    const StateReader state(HKEY_CURRENT_USER, MainFormStateKey);
    WindowPlacementValues values;
    values.left = state.integer(PlacementName::Left, defaultLeft);
    values.top = state.integer(PlacementName::Top, defaultTop);
    // Right and Bottom are edges, not sizes, so their defaults follow the Left and Top just read:
    // a stored Left of 100, no Right and a default width of 800 give 900.
    values.right = state.integer(PlacementName::Right, values.left + defaultWidth);
    values.bottom = state.integer(PlacementName::Bottom, values.top + defaultHeight);
    values.maximized = state.boolean(PlacementName::Maximized, false);
    return values;
}

void WriteMainWindowPlacement(const WindowPlacementValues& placement) {
    const StateWriter state(HKEY_CURRENT_USER, MainFormStateKey);
    state.boolean(PlacementName::Maximized, placement.maximized);
    state.integer(PlacementName::Left, placement.left);
    state.integer(PlacementName::Top, placement.top);
    state.integer(PlacementName::Right, placement.right);
    state.integer(PlacementName::Bottom, placement.bottom);
    state.boolean(PlacementName::Saved, true);
}

core::DriveIdentity ReadTargetDriveIdentity() {
    core::DriveIdentity drive;
    // substr(0, 1) of an empty string is empty, so a drive not stored gives an empty letter; "E:"
    // gives "E".
    drive.letter = ReadTargetDrive(L"").substr(0, 1);
    drive.label = ReadRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveLabel, L"");
    const std::wstring serial = ReadRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveSerial, L"");
    // Empty text parses to 0, and parsing stops at the first character that is no hexadecimal
    // digit: "0000001F" gives 31.
    drive.serial = static_cast<std::uint32_t>(std::wcstoul(serial.c_str(), nullptr, 16));
    drive.volumePath = ReadRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveVolume, L"");
    return drive;
}

// The letter is not written here: it is stored through WriteTargetDrive, and a caller that changes
// the drive must store both, or the next read pairs one drive's letter with another's identity.
void WriteTargetDriveIdentity(const core::DriveIdentity& drive) {
    // Eight digits and the terminator.
    wchar_t serial[9];
    std::swprintf(serial, 9, L"%08X", static_cast<unsigned>(drive.serial));
    WriteRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveLabel, drive.label);
    WriteRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveSerial, serial);
    WriteRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveVolume, drive.volumePath);
}

}  // namespace settings

std::wstring StoredCopySettings::targetDrive() { return settings::ReadTargetDrive(L""); }
std::wstring StoredCopySettings::executablePath() {
    return settings::ReadExecutablePath(core::DefaultExecutablePath);
}
std::wstring StoredCopySettings::operation() { return settings::ReadOperation(core::DefaultOperation); }
std::wstring StoredCopySettings::processing() { return settings::ReadProcessing(core::DefaultProcessing); }
bool StoredCopySettings::closeTeraCopy() { return settings::ReadCloseTeraCopy(false); }

}  // namespace win
