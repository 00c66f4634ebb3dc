#include "win/MessageBoxes.h"

#include "win/Layout.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

HWND mainWindow = nullptr;
thread_local HHOOK placementHook = nullptr;

// The box is moved when it is first activated, before it is painted.
LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        ::GetClassNameW(box, className, 16);
        if (wcscmp(className, L"#32770") == 0) {
            CenterOver(box, mainWindow && ::IsWindowVisible(mainWindow) ? mainWindow : nullptr);
            HHOOK hook = placementHook;
            placementHook = nullptr;
            ::UnhookWindowsHookEx(hook);
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        }
    }
    return ::CallNextHookEx(placementHook, code, wParam, lParam);
}

HWND ownerForBox() {
    HWND active = ::GetActiveWindow();
    if (active) return active;
    return mainWindow && ::IsWindowVisible(mainWindow) ? mainWindow : nullptr;
}

}  // namespace

void SetMainWindow(HWND window) { mainWindow = window; }
HWND MainWindow() { return mainWindow; }

int ShowPlacedMessageBox(const std::wstring& text, const std::wstring& caption, UINT type) {
    if (placementHook) ::UnhookWindowsHookEx(placementHook);
    placementHook = ::SetWindowsHookExW(WH_CBT, placeBox, nullptr, ::GetCurrentThreadId());
    HWND owner = ownerForBox();
    int result = ::MessageBoxW(owner, text.c_str(), caption.c_str(), type | (owner ? 0u : MB_TASKMODAL));
    if (placementHook) {
        ::UnhookWindowsHookEx(placementHook);
        placementHook = nullptr;
    }
    return result;
}

void ShowInformation(const std::wstring& message) {
    ShowPlacedMessageBox(message, L"Information", MB_OK | MB_ICONINFORMATION);
}

bool ConfirmYesNo(const std::wstring& title, const std::wstring& message) {
    return ShowPlacedMessageBox(message, title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
}

}  // namespace win
