#pragma once
// The settings dialog: where the copy tool's executable lives.

#include <windows.h>

#include <string>

#include "win/Dialog.h"
#include "win/Layout.h"
#include "win/UniqueHandle.h"

namespace ui {

inline constexpr const wchar_t* SettingsWindowClassName = L"Quorvane.Kestomar.Settings";

namespace SettingsIds {
inline constexpr int Ok = IDOK;
inline constexpr int Cancel = IDCANCEL;
inline constexpr int ExecutableLabel = 1101;
inline constexpr int Executable = 1102;
inline constexpr int Browse = 1103;
}  // namespace SettingsIds

class TfrmSettings : public win::Dialog {
public:
    TfrmSettings();

protected:
    void createDialog(HWND owner) override;
    void FormActivate() override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FormCreate();
    void applyDpi(int dpi);
    void paintButtonBar(HDC dc);
    void editExecutableButtonClick();
    void SettingsDialogButtonsClickOk();

    int dpi_ = 96;
    win::UniqueFont font_;
    win::UniqueBrush barBrush_;
    win::AnchorLayout layout_;
    HWND editExecutable_ = nullptr;
    std::wstring programFilesFolder_;  // where the file dialog opens; empty: the system's choice
};

}  // namespace ui
