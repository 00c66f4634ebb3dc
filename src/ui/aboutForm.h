#pragma once
// The about box: product name, file version, credit and copyright lines; the
// copyright line opens the product page.

#include <windows.h>

#include <string>

#include "win/Dialog.h"
#include "win/Layout.h"
#include "win/UniqueHandle.h"

namespace ui {

inline constexpr const wchar_t* AboutWindowClassName = L"Quorvane.Kestomar.About";

namespace AboutIds {
inline constexpr int Close = IDCANCEL;
inline constexpr int App = 1101;
inline constexpr int Version = 1102;
inline constexpr int Name = 1103;
inline constexpr int Copyright = 1104;
}  // namespace AboutIds

class TfrmAbout : public win::Dialog {
public:
    TfrmAbout();

    // "Version %s", filled by the caller before the box is shown.
    std::wstring FileVersionString;

protected:
    void createDialog(HWND owner) override;
    void FormActivate() override;
    int defaultButtonId() const override { return AboutIds::Close; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void applyDpi(int dpi);
    void LabelAboutCopyrightClick();

    int dpi_ = 96;
    win::AnchorLayout layout_;
    win::UniqueFont font_;
    win::UniqueFont titleFont_;
    HWND LabelAboutApp_ = nullptr;
    HWND LabelAboutVersion_ = nullptr;
    HWND LabelAboutName_ = nullptr;
    HWND LabelAboutCopyright_ = nullptr;
    HWND btnClose_ = nullptr;
};

}  // namespace ui
