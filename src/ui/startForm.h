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

#include "ui/ControlIds.h"
#include "win/Dialog.h"
#include "win/Drives.h"

namespace ui {

inline constexpr const wchar_t* StartWindowClassName = L"Quorvane.Kestomar.CopyOptions";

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
    // What each listed drive answered when it was read.
    std::vector<core::DriveAnswer> answers() const;
    // The selected drive as it answered; its letter alone when it did not.
    core::DriveIdentity selectedIdentity() const;
    std::function<void()> onDriveChange;

    void measureItem(MEASUREITEMSTRUCT& item, int dpi) const;
    void drawItem(const DRAWITEMSTRUCT& item, int dpi) const;

private:
    void fill();
    void selectInitial();

    HWND combo_ = nullptr;
    std::vector<win::ExternalDrive> drives_;
    bool filling_ = false;
    bool changedWhileFilling_ = false;
};

class TfrmStart final : public win::Dialog {
public:
    TfrmStart();

    // The open project's file, whose last drive is selected first; empty
    // while it is untitled. Set by the creator before showing.
    std::wstring ProjectPath;
    // The drive of an offer the user accepted, selected when it is listed; 0 for none.
    wchar_t OfferedDrive = 0;

protected:
    win::Frame frame() const override;
    void createControls() override;
    void onDpiChanged(int dpi) override;
    void FormCreate() override;
    void FormActivate() override;
    void onCommand(int id, int notification, HWND control) override;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void restoreChoices();
    void selectRememberedDrive();
    void TargetDriveDriveChange();
    void SetDriveState();
    void CopyDialogButtonsClickOk();

    DriveList TargetDrive_;
    HWND selectOperation_ = nullptr;
    HWND selectProcessing_ = nullptr;
    HWND checkCloseTeraCopy_ = nullptr;
    HWND btnCopy_ = nullptr;
    HWND btnCancel_ = nullptr;
    std::exception_ptr restoreError_;  // a failed restore, shown once the dialog is up
};

}  // namespace ui
