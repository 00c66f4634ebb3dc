#pragma once
// Set-up shared by the benchmarks that build Kestomar's windows in-process.
#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

// Benchmarks write settings (the open project, the recent list, the copy
// tool, the drive); each puts the user's own values of the ones it names back
// when it ends.
class KeptSettings {
public:
    explicit KeptSettings(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names)
            kept_.push_back({name, win::ReadRegString(HKEY_CURRENT_USER, win::SettingsKey, name, L"")});
    }
    ~KeptSettings() {
        for (const auto& [name, value] : kept_) win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, name, value);
    }
    KeptSettings(const KeptSettings&) = delete;
    KeptSettings& operator=(const KeptSettings&) = delete;

private:
    std::vector<std::pair<std::wstring, std::wstring>> kept_;
};

// Opening and saving projects changes the open project and the recent list.
inline KeptSettings KeepProjectSettings() {
    return KeptSettings{win::SettingName::ProjectPath, win::SettingName::RecentProjects};
}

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
