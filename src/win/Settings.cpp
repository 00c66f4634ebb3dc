#include "win/Settings.h"

#include <cwchar>

#include "win/Registry.h"

namespace win {
namespace settings {
namespace {

std::wstring readString(const wchar_t* name, const std::wstring& defaultValue) {
    return ReadRegString(HKEY_CURRENT_USER, SettingsKey, name, defaultValue);
}
void writeString(const wchar_t* name, const std::wstring& value) {
    WriteRegString(HKEY_CURRENT_USER, SettingsKey, name, value);
}
std::int32_t readInteger(const wchar_t* name, std::int32_t defaultValue) {
    return ReadRegInteger(HKEY_CURRENT_USER, SettingsKey, name, defaultValue);
}
void writeInteger(const wchar_t* name, std::int32_t value) {
    WriteRegInteger(HKEY_CURRENT_USER, SettingsKey, name, value);
}
bool readBool(const wchar_t* name, bool defaultValue) {
    return ReadRegBool(HKEY_CURRENT_USER, SettingsKey, name, defaultValue);
}
void writeBool(const wchar_t* name, bool value) { WriteRegBool(HKEY_CURRENT_USER, SettingsKey, name, value); }

}  // namespace

std::wstring ReadExecutablePath(const std::wstring& defaultValue) {
    return readString(SettingName::ExecutablePath, defaultValue);
}
void WriteExecutablePath(const std::wstring& path) { writeString(SettingName::ExecutablePath, path); }

std::wstring ReadTargetDrive(const std::wstring& defaultValue) {
    return readString(SettingName::TargetDrive, defaultValue);
}
void WriteTargetDrive(const std::wstring& letter) { writeString(SettingName::TargetDrive, letter); }

std::wstring ReadOperation(const std::wstring& defaultValue) {
    return readString(SettingName::OperationStr, defaultValue);
}
void WriteOperation(const std::wstring& operation) { writeString(SettingName::OperationStr, operation); }

std::int32_t ReadOperationIndex(std::int32_t defaultValue) {
    return readInteger(SettingName::OperationIdx, defaultValue);
}
void WriteOperationIndex(std::int32_t index) { writeInteger(SettingName::OperationIdx, index); }

std::wstring ReadProcessing(const std::wstring& defaultValue) {
    return readString(SettingName::ProcessingStr, defaultValue);
}
void WriteProcessing(const std::wstring& processingSwitch) {
    writeString(SettingName::ProcessingStr, processingSwitch);
}

std::int32_t ReadProcessingIndex(std::int32_t defaultValue) {
    return readInteger(SettingName::ProcessingIdx, defaultValue);
}
void WriteProcessingIndex(std::int32_t index) { writeInteger(SettingName::ProcessingIdx, index); }

bool ReadCloseTeraCopy(bool defaultValue) { return readBool(SettingName::CloseTeraCopy, defaultValue); }
void WriteCloseTeraCopy(bool close) { writeBool(SettingName::CloseTeraCopy, close); }

std::wstring ReadRecentProjects(const std::wstring& defaultValue) {
    return readString(SettingName::RecentProjects, defaultValue);
}
void WriteRecentProjects(const std::wstring& joined) { writeString(SettingName::RecentProjects, joined); }

std::wstring ReadProjectPath(const std::wstring& defaultValue) {
    return readString(SettingName::ProjectPath, defaultValue);
}
void WriteProjectPath(const std::wstring& path) { writeString(SettingName::ProjectPath, path); }

WindowPlacementValues ReadMainWindowPlacement(std::int32_t defaultLeft, std::int32_t defaultTop,
                                              std::int32_t defaultWidth, std::int32_t defaultHeight) {
    EnsureRegKey(HKEY_CURRENT_USER, SettingsKey);
    // Everything is read before anything is applied, so a value that cannot
    // be read leaves the whole default placement in force.
    const StateReader state(HKEY_CURRENT_USER, MainFormStateKey);
    WindowPlacementValues values;
    values.left = state.integer(PlacementName::Left, defaultLeft);
    values.top = state.integer(PlacementName::Top, defaultTop);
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
    drive.letter = ReadTargetDrive(L"").substr(0, 1);
    drive.label = ReadRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveLabel, L"");
    const std::wstring serial = ReadRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveSerial, L"");
    drive.serial = static_cast<std::uint32_t>(std::wcstoul(serial.c_str(), nullptr, 16));
    drive.volumePath = ReadRegString(HKEY_CURRENT_USER, SettingsKey, SettingName::TargetDriveVolume, L"");
    return drive;
}

void WriteTargetDriveIdentity(const core::DriveIdentity& drive) {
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
