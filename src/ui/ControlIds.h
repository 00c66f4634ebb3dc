#pragma once
// The windows' control and command identifiers, apart from the windows: the
// units beside them and the tests drive the windows through them.

#include <windows.h>

namespace ui {

// The main window.
namespace MainIds {
inline constexpr int StartCopy = IDOK;  // default button (Enter)
inline constexpr int Close = IDCANCEL;  // cancel button (Esc)
inline constexpr int RootLabel = 1001;
inline constexpr int RootPath = 1002;
inline constexpr int RootBrowse = 1003;
inline constexpr int SourceLabel = 1004;
inline constexpr int SourceList = 1005;
inline constexpr int AddSource = 1006;
inline constexpr int RemoveSource = 1007;
inline constexpr int ClearSources = 1008;
inline constexpr int StatusBar = 1010;
inline constexpr int LastCopy = 1011;  // the line about the project's last copy
// Fires once typing in the root box has paused: the source folders are looked up again.
inline constexpr UINT_PTR RootSettledTimer = 1;
inline constexpr UINT RootSettledDelay = 300;  // milliseconds

inline constexpr int MenuNew = 101;
inline constexpr int MenuOpen = 102;
inline constexpr int MenuSave = 103;
inline constexpr int MenuSaveAs = 104;
inline constexpr int MenuSettings = 105;
inline constexpr int MenuExit = 106;
inline constexpr int MenuAbout = 107;
inline constexpr int MenuDocumentation = 108;
inline constexpr int MenuCheckLastCopy = 109;
// File > Copy Interval.
inline constexpr int MenuCopyEveryDay = 110;
inline constexpr int MenuCopyEvery7Days = 111;
inline constexpr int MenuCopyEvery14Days = 112;
inline constexpr int MenuCopyEvery30Days = 113;
inline constexpr int MenuCopyNever = 114;
inline constexpr int MenuCopyHistory = 120;
inline constexpr int MenuWatchDrives = 130;  // File > Offer Copies When Drives Arrive (on or off)
inline constexpr int MenuRecentFirst = 200;  // one command per recent project
inline constexpr int MenuRecentLast = 299;
}  // namespace MainIds

// The offer of a copy when a backup drive arrives, and the daily reminder.
namespace OfferIds {
inline constexpr int Text = 1401;
inline constexpr int Projects = 1402;  // where several projects are offered
inline constexpr int Accept = 1403;
inline constexpr int Decline = 1404;
}  // namespace OfferIds

// The watcher's notification-area icon and its menu.
namespace WatcherIds {
inline constexpr UINT Icon = 1;
inline constexpr int MenuOpen = 131;
inline constexpr int MenuStop = 132;
}  // namespace WatcherIds

// The copy options.
namespace StartIds {
inline constexpr int Copy = IDOK;
inline constexpr int Cancel = IDCANCEL;
inline constexpr int TargetDrive = 1201;
inline constexpr int Operation = 1202;
inline constexpr int Processing = 1203;
inline constexpr int CloseTeraCopy = 1204;
inline constexpr int TargetDriveLabel = 1211;
inline constexpr int OperationLabel = 1212;
inline constexpr int ProcessingLabel = 1213;
}  // namespace StartIds

// The settings dialog.
namespace SettingsIds {
inline constexpr int Ok = IDOK;
inline constexpr int Cancel = IDCANCEL;
inline constexpr int ExecutableLabel = 1101;
inline constexpr int Executable = 1102;
inline constexpr int Browse = 1103;
}  // namespace SettingsIds

// The about box.
namespace AboutIds {
inline constexpr int Close = IDCANCEL;
inline constexpr int App = 1101;
inline constexpr int Version = 1102;
inline constexpr int Name = 1103;
inline constexpr int Copyright = 1104;
}  // namespace AboutIds

// The copy history.
namespace HistoryIds {
inline constexpr int Close = IDCANCEL;
inline constexpr int Runs = 1301;      // the list of runs, newest first
inline constexpr int CopyText = 1302;  // copies the runs as tab-separated text
inline constexpr int Caption = 1303;   // which project's runs
}  // namespace HistoryIds

// The copy run window.
namespace ProcessingIds {
inline constexpr int Close = IDCANCEL;
inline constexpr int Output = 1101;
}  // namespace ProcessingIds

}  // namespace ui
