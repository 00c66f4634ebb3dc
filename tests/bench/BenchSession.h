#pragma once
// Set-up shared by the benchmarks that build Kestomar's windows in-process.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "win/Registry.h"
#include "win/Settings.h"
#include "win/UniqueHandle.h"

namespace bench {

// COM and the common controls, as the program itself starts them.
class WindowingSession {
public:
    WindowingSession() {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);
    }

private:
    win::ComInit com_;
};

// Opening projects changes the open project and the recent list; a benchmark
// puts the user's own values back when it ends.
class KeptProjectSettings {
public:
    KeptProjectSettings()
        : project_(win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, win::SettingName::ProjectPath, L"")),
          recent_(win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, win::SettingName::RecentProjects, L"")) {}
    ~KeptProjectSettings() {
        win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, win::SettingName::ProjectPath, project_);
        win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, win::SettingName::RecentProjects, recent_);
    }
    KeptProjectSettings(const KeptProjectSettings&) = delete;
    KeptProjectSettings& operator=(const KeptProjectSettings&) = delete;

private:
    std::wstring project_;
    std::wstring recent_;
};

// The baselines' list: a sorted multi-column list box like the source list,
// in a popup that is never shown.
class BaselineList {
public:
    BaselineList()
        : host_(::CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr)),
          list_(::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_SORT | LBS_MULTICOLUMN | LBS_NOTIFY |
                                      LBS_NOINTEGRALHEIGHT,
                                  0, 0, 600, 400, host_, nullptr, nullptr, nullptr)) {}
    ~BaselineList() { ::DestroyWindow(host_); }
    BaselineList(const BaselineList&) = delete;
    BaselineList& operator=(const BaselineList&) = delete;

    HWND handle() const noexcept { return list_; }

private:
    HWND host_;
    HWND list_;
};

}  // namespace bench
