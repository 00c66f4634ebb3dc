#pragma once
// The windows a process shows at the top level, for the tests that find a
// dialog or a window by its class.

#include <windows.h>

#include <string>
#include <vector>

namespace testshared {

struct TopLevelWindow {
    HWND window;
    std::wstring className;
};

// The visible top-level windows of a process, in the system's order (the
// topmost first).
inline std::vector<TopLevelWindow> VisibleTopLevelWindows(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<TopLevelWindow> found;
    } search{pid, {}};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s.pid || !::IsWindowVisible(window)) return TRUE;
            wchar_t name[256] = {};
            ::GetClassNameW(window, name, 256);
            s.found.push_back({window, name});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace testshared
