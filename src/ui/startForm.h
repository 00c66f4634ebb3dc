#pragma once
// The copy options dialog: target drive, operation, handling of existing
// files and whether the copy tool closes itself. It restores the last choices
// when it opens and stores them when the user confirms; the copy run reads
// them from the settings, never from this window.

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "win/Dialog.h"
#include "win/Drives.h"

namespace ui {

inline constexpr const wchar_t* StartWindowClassName = L"Quorvane.Kestomar.CopyOptions";

namespace StartIds {
inline constexpr int Copy = IDOK;
inline constexpr int Cancel = IDCANCEL;
inline constexpr int TargetDrive = 1201;
inline constexpr int Operation = 1202;
inline constexpr int Processing = 1203;
inline constexpr int CloseTeraCopy = 1204;
inline constexpr int TargetDriveLabel = 1211;
inline constexpr int OperationLabel = 1212;
inline constexpr int ProcessingLabel = 1213;
}  // namespace StartIds

// A choose-only list of the removable, network and unknown drives, each with
// its small shell icon and display name, carrying its upper-case letter.
class DriveList {
public:
    void attach(HWND combo) { combo_ = combo; }
    HWND handle() const noexcept { return combo_; }

    // Builds the list for the first time: the current folder's drive when it
    // is listed, else the first entry.
    void build();
    // Reads the drives again; a selected drive that is still there stays selected.
    void refresh();
    std::size_t count() const noexcept { return drives_.size(); }
    // The selected drive's letter; 0 for none.
    wchar_t selectedLetter() const;
    // Does nothing when the letter is not listed.
    void selectLetter(wchar_t letter);
    // A volume arrived or went: the drives are read again, then onDriveChange runs.
    void volumeChanged();
    std::function<void()> onDriveChange;

    void measureItem(MEASUREITEMSTRUCT& item, int dpi) const;
    void drawItem(const DRAWITEMSTRUCT& item, int dpi) const;

private:
    void fill();
    void selectInitial();

    HWND combo_ = nullptr;
    std::vector<win::ExternalDrive> drives_;
};

class TfrmStart final : public win::Dialog {
public:
    TfrmStart();

protected:
    void createDialog(HWND owner) override;
    void applyDpi(int dpi);
    void FormActivate() override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void restoreChoices();
    void TargetDriveDriveChange();
    void SetDriveState();
    void CopyDialogButtonsClickOk();
    void onCommand(int id, int notification);

    int dpi_ = 96;
    win::UniqueFont font_;
    DriveList TargetDrive_;
    HWND selectOperation_ = nullptr;
    HWND selectProcessing_ = nullptr;
    HWND checkCloseTeraCopy_ = nullptr;
    HWND btnCopy_ = nullptr;
    HWND btnCancel_ = nullptr;
    std::exception_ptr restoreError_;  // a failed restore, shown once the dialog is up
};

}  // namespace ui
