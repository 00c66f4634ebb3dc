#include "ui/mainForm.h"

namespace ui {

TfrmMain::TfrmMain() {
    registerClass(InstanceWindowClassName);
    createWindow(InstanceWindowClassName, L"Kestomar", WS_OVERLAPPEDWINDOW, 0, CW_USEDEFAULT,
                 CW_USEDEFAULT, 640, 480, nullptr);
}

void TfrmMain::show(int showCommand) { ::ShowWindow(hwnd(), showCommand); }

LRESULT TfrmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return defaultHandling(message, wParam, lParam);
}

}  // namespace ui
