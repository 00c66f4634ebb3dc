#pragma once
// The settings dialog: where the copy tool's executable lives.

#include <windows.h>

#include <string>

#include "ui/ControlIds.h"
#include "win/Dialog.h"
#include "win/UniqueHandle.h"

namespace ui {

inline constexpr const wchar_t* SettingsWindowClassName = L"Quorvane.Kestomar.Settings";

class TfrmSettings : public win::Dialog {
protected:
    win::Frame frame() const override;
    void createControls() override;
    void FormCreate() override;
    void FormActivate() override;
    void onCommand(int id, int notification, HWND control) override;
    void layoutControls() override;
    HWND centerOver(HWND owner) const override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paintButtonBar(HDC dc);
    void editExecutableButtonClick();
    void SettingsDialogButtonsClickOk();

    win::UniqueBrush barBrush_;
    HWND editExecutable_ = nullptr;
    std::wstring programFilesFolder_;  // where the file dialog opens; empty: the system's choice
};

}  // namespace ui
