#pragma once
// The copy run window: performs one run when it is first shown, logs every
// step, and lets the user close it once the run has ended.

#include <windows.h>

#include <string>
#include <vector>

#include "core/CopyRun.h"
#include "win/Dialog.h"
#include "win/UniqueHandle.h"

namespace ui {

inline constexpr const wchar_t* ProcessingWindowClassName = L"Quorvane.Kestomar.Processing";

namespace ProcessingIds {
inline constexpr int Close = IDCANCEL;
inline constexpr int Output = 1101;
}  // namespace ProcessingIds

class TfrmProcessing final : public win::Dialog, private core::CopyRunLog {
public:
    TfrmProcessing();

    // Set by the creator before the window is shown.
    std::wstring RootPath;
    std::vector<std::wstring> SourceSubdirectoryList;
    std::wstring TemporaryFilePath;
    core::ProgramLauncher* RzLauncher = nullptr;  // not owned

    void ErrorOutput(const std::wstring& msg) override;
    void WarnOutput(const std::wstring& msg) override;

protected:
    void createDialog(HWND owner) override;
    void FormActivate() override;
    int defaultButtonId() const override { return 0; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Output(const std::wstring& line) override;
    void FormCreate();
    void FormClose();
    void layout();
    void ProcessingDialogButtonsClickCancel();

    int dpi_ = 96;
    win::UniqueFont font_;
    HWND memoOutput_ = nullptr;
    HWND btnClose_ = nullptr;
};

}  // namespace ui
