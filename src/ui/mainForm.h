#pragma once
// The main window: holds the project and is the owner of every dialog.

#include "win/Window.h"

namespace ui {

// Window class of the main window; a second start looks the running instance up by it.
inline constexpr const wchar_t* InstanceWindowClassName = L"Quorvane.Kestomar.MainWindow";

class TfrmMain : public win::Window {
public:
    TfrmMain();
    void show(int showCommand);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace ui
