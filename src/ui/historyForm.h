#pragma once
// The copy history: every run of the open project in a list, newest first,
// which can be copied as tab-separated text (its button, or Ctrl+C in the
// list). The creator reads the runs (from the settings store only) and hands
// them in; the window reads nothing itself.

#include <windows.h>

#include <string>
#include <vector>

#include "core/CopyHistory.h"
#include "ui/ControlIds.h"
#include "win/Dialog.h"

namespace ui {

inline constexpr const wchar_t* HistoryWindowClassName = L"Quorvane.Kestomar.CopyHistory";

class TfrmCopyHistory final : public win::Dialog {
public:
    // Set by the creator before the window is shown.
    std::wstring ProjectPath;                  // empty while the project is untitled
    std::vector<core::CopyHistoryEntry> Runs;  // newest first
    bool CopyFollowed = false;                 // the newest run whose end is missing is followed now

    // The runs as the clipboard gets them: the captions, then a line per run.
    std::wstring tabText() const;

protected:
    win::Frame frame() const override;
    void createControls() override;
    void FormCreate() override;
    void onDpiChanged(int dpi) override;
    void onCommand(int id, int notification, HWND control) override;
    int defaultButtonId() const override { return HistoryIds::Close; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<std::vector<std::wstring>> rows() const;
    void HistoryDialogButtonsClickCopy();

    HWND caption_ = nullptr;
    HWND list_ = nullptr;
};

}  // namespace ui
