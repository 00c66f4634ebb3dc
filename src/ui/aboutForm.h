#pragma once
// The about box: product name, file version, credit and copyright lines; the
// copyright line opens the product page.

#include <windows.h>

#include <string>

#include "ui/ControlIds.h"
#include "win/Dialog.h"
#include "win/UniqueHandle.h"

namespace ui {

inline constexpr const wchar_t* AboutWindowClassName = L"Quorvane.Kestomar.About";

class TfrmAbout : public win::Dialog {
public:
    // "Version %s", filled by the caller before the box is shown.
    std::wstring FileVersionString;

protected:
    win::Frame frame() const override;
    void createControls() override;
    void onDpiChanged(int dpi) override;
    void FormActivate() override;
    void onCommand(int id, int notification, HWND control) override;
    int defaultButtonId() const override { return AboutIds::Close; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LabelAboutCopyrightClick();

    win::UniqueFont titleFont_;
    HWND LabelAboutApp_ = nullptr;
    HWND LabelAboutVersion_ = nullptr;
    HWND LabelAboutName_ = nullptr;
    HWND LabelAboutCopyright_ = nullptr;
    HWND btnClose_ = nullptr;
};

}  // namespace ui
