#pragma once
// The per-user settings: every value the program keeps under its key of the
// current user is named here once, and windows read and write them through
// these typed readers and writers only. Nothing is cached: each read opens the key at
// the moment of use, with the default its caller chooses, and each write
// stores at the moment of change (see Registry.h for the errors they raise).

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/CopyRecord.h"
#include "core/CopyRun.h"

namespace win {

// Under HKEY_CURRENT_USER.
inline constexpr const wchar_t* SettingsKey = L"Software\\Quorvane\\Kestomar";

// The names of the values under SettingsKey, as stored.
namespace SettingName {
inline constexpr const wchar_t* ExecutablePath = L"ExecutablePath";
inline constexpr const wchar_t* TargetDrive = L"TargetDrive";
inline constexpr const wchar_t* OperationStr = L"OperationStr";
inline constexpr const wchar_t* OperationIdx = L"OperationIdx";
inline constexpr const wchar_t* ProcessingStr = L"ProcessingStr";
inline constexpr const wchar_t* ProcessingIdx = L"ProcessingIdx";
inline constexpr const wchar_t* CloseTeraCopy = L"CloseTeraCopy";
inline constexpr const wchar_t* RecentProjects = L"RecentProjects";
inline constexpr const wchar_t* ProjectPath = L"ProjectPath";
inline constexpr const wchar_t* TargetDriveLabel = L"TargetDriveLabel";
inline constexpr const wchar_t* TargetDriveSerial = L"TargetDriveSerial";
inline constexpr const wchar_t* TargetDriveVolume = L"TargetDriveVolume";
inline constexpr const wchar_t* LastReminder = L"LastReminder";
}  // namespace SettingName

// The main window's placement lives in a subkey named after the window
// (frmMain followed by "FormState"), with values of its own.
inline constexpr const wchar_t* MainFormStateSubkey = L"frmMainFormState";
inline const std::wstring MainFormStateKey = std::wstring(SettingsKey) + L"\\" + MainFormStateSubkey;
namespace PlacementName {
inline constexpr const wchar_t* Maximized = L"Maximized";
inline constexpr const wchar_t* Left = L"Left";
inline constexpr const wchar_t* Top = L"Top";
inline constexpr const wchar_t* Right = L"Right";
inline constexpr const wchar_t* Bottom = L"Bottom";
inline constexpr const wchar_t* Saved = L"Saved";
}  // namespace PlacementName

namespace settings {

// A value under SettingsKey, read as its type (text, integer or boolean)
// with the default its caller chooses, and written as that type. Each value
// below is a pair of these, called like functions.
template <typename T>
struct Reader {
    const wchar_t* name;
    T operator()(const T& defaultValue) const;
};
template <typename T>
struct Writer {
    const wchar_t* name;
    void operator()(const T& value) const;
};

// Path of the copy tool's executable.
inline constexpr Reader<std::wstring> ReadExecutablePath{SettingName::ExecutablePath};
inline constexpr Writer<std::wstring> WriteExecutablePath{SettingName::ExecutablePath};

// The copy options dialog's last choices: the drive's letter, the operation
// and processing switches with their list positions, and whether the copy
// tool closes when done.
inline constexpr Reader<std::wstring> ReadTargetDrive{SettingName::TargetDrive};
inline constexpr Writer<std::wstring> WriteTargetDrive{SettingName::TargetDrive};
inline constexpr Reader<std::wstring> ReadOperation{SettingName::OperationStr};
inline constexpr Writer<std::wstring> WriteOperation{SettingName::OperationStr};
inline constexpr Reader<std::int32_t> ReadOperationIndex{SettingName::OperationIdx};
inline constexpr Writer<std::int32_t> WriteOperationIndex{SettingName::OperationIdx};
inline constexpr Reader<std::wstring> ReadProcessing{SettingName::ProcessingStr};
inline constexpr Writer<std::wstring> WriteProcessing{SettingName::ProcessingStr};
inline constexpr Reader<std::int32_t> ReadProcessingIndex{SettingName::ProcessingIdx};
inline constexpr Writer<std::int32_t> WriteProcessingIndex{SettingName::ProcessingIdx};
inline constexpr Reader<bool> ReadCloseTeraCopy{SettingName::CloseTeraCopy};
inline constexpr Writer<bool> WriteCloseTeraCopy{SettingName::CloseTeraCopy};

// The recent projects, joined as stored, and the project opened last.
inline constexpr Reader<std::wstring> ReadRecentProjects{SettingName::RecentProjects};
inline constexpr Writer<std::wstring> WriteRecentProjects{SettingName::RecentProjects};
inline constexpr Reader<std::wstring> ReadProjectPath{SettingName::ProjectPath};
inline constexpr Writer<std::wstring> WriteProjectPath{SettingName::ProjectPath};

// When the drive watcher last reminded of projects due (core::UtcTimestamp).
inline constexpr Reader<std::wstring> ReadLastReminder{SettingName::LastReminder};
inline constexpr Writer<std::wstring> WriteLastReminder{SettingName::LastReminder};

// The target drive's identity beside its letter: label, serial number (as
// eight hexadecimal digits) and volume GUID path; empty and 0 when not stored.
core::DriveIdentity ReadTargetDriveIdentity();
void WriteTargetDriveIdentity(const core::DriveIdentity& drive);

// The main window's placement: the normal rectangle and whether the window
// was maximised.
struct WindowPlacementValues {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool maximized = false;
};
// Creates the settings key when it is missing (the placement is the first
// thing read at every start), then reads Left, Top, Right, Bottom and
// Maximized in that order. A value not stored takes its default: Right and
// Bottom default to the Left and Top read plus the given width and height.
WindowPlacementValues ReadMainWindowPlacement(std::int32_t defaultLeft, std::int32_t defaultTop,
                                              std::int32_t defaultWidth, std::int32_t defaultHeight);
// Writes Maximized, Left, Top, Right, Bottom, then Saved, in that order.
void WriteMainWindowPlacement(const WindowPlacementValues& placement);

}  // namespace settings

// The copy run's settings, each read from the store when the run asks for
// it, with the run's own defaults.
class StoredCopySettings final : public core::CopyRunSettings {
public:
    std::wstring targetDrive() override;
    std::wstring executablePath() override;
    std::wstring operation() override;
    std::wstring processing() override;
    bool closeTeraCopy() override;
};

}  // namespace win
