#include "ui/startForm.h"

#include <commctrl.h>
#include <dbt.h>

#include <exception>
#include <utility>

#include "core/CopyOptions.h"
#include "core/CopyRun.h"
#include "core/NamedLine.h"
#include "win/Controls.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"
#include "win/Layout.h"
#include "win/MessageBoxes.h"
#include "win/Settings.h"

namespace ui {
namespace {

constexpr int DesignClientWidth = 376;
constexpr int DesignClientHeight = 191;
constexpr int DriveItemHeight = 20;

int selectedIndex(HWND combo) { return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

void fillEditableList(HWND combo, std::span<const core::ListEntry> entries, int selected) {
    for (const core::ListEntry& entry : entries)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.caption));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The drive list

void DriveList::fill() {
    // A volume that comes or goes while the drives are being asked is
    // announced to this window meanwhile: it is read again once, afterwards.
    if (filling_) {
        changedWhileFilling_ = true;
        return;
    }
    filling_ = true;
    do {
        changedWhileFilling_ = false;
        drives_ = win::SurveyExternalDrives();
    } while (changedWhileFilling_);
    filling_ = false;
    ::SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
    for (const win::ExternalDrive& drive : drives_) {
        const LRESULT index = ::SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.name.c_str()));
        ::SendMessageW(combo_, CB_SETITEMDATA, static_cast<WPARAM>(index), drive.letter);
    }
}

void DriveList::selectInitial() {
    if (const wchar_t letter = win::CurrentFolderDriveLetter()) {
        for (std::size_t i = 0; i < drives_.size(); ++i) {
            if (drives_[i].letter == letter) {
                ::SendMessageW(combo_, CB_SETCURSEL, i, 0);
                return;
            }
        }
    }
    ::SendMessageW(combo_, CB_SETCURSEL, drives_.empty() ? static_cast<WPARAM>(-1) : 0, 0);
}

void DriveList::build() {
    fill();
    selectInitial();
}

void DriveList::refresh() {
    const wchar_t selected = selectedLetter();
    fill();
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].letter == selected) {
            ::SendMessageW(combo_, CB_SETCURSEL, i, 0);
            return;
        }
    }
    // The selected drive went: the list's own rule picks again.
    selectInitial();
}

wchar_t DriveList::selectedLetter() const {
    const int index = selectedIndex(combo_);
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return 0;
    return drives_[static_cast<std::size_t>(index)].letter;
}

void DriveList::selectLetter(wchar_t letter) {
    letter = core::UpperDriveLetter(letter);
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].letter == letter) {
            ::SendMessageW(combo_, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

void DriveList::volumeChanged() {
    if (filling_) {
        changedWhileFilling_ = true;
        return;
    }
    refresh();
    if (onDriveChange) onDriveChange();
}

std::vector<core::DriveAnswer> DriveList::answers() const {
    std::vector<core::DriveAnswer> answers;
    for (const win::ExternalDrive& drive : drives_) answers.push_back({drive.letter, drive.identity});
    return answers;
}

core::DriveIdentity DriveList::selectedIdentity() const {
    const int index = selectedIndex(combo_);
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return {};
    const win::ExternalDrive& drive = drives_[static_cast<std::size_t>(index)];
    // A drive that did not answer is known by its letter alone.
    return drive.identity.value_or(core::DriveIdentity{std::wstring(1, drive.letter), {}, 0, {}});
}

void DriveList::measureItem(MEASUREITEMSTRUCT& item, int dpi) const {
    item.itemHeight = static_cast<UINT>(win::Scale(DriveItemHeight, dpi));
}

void DriveList::drawItem(const DRAWITEMSTRUCT& item, int dpi) const {
    HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= drives_.size()) return;
    const win::ExternalDrive& drive = drives_[item.itemID];
    const int iconSize = win::Scale(16, dpi);
    const int pad = win::Scale(3, dpi);
    RECT text = item.rcItem;
    text.left += pad;
    if (drive.icon) {
        const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - iconSize) / 2;
        ::DrawIconEx(dc, text.left, top, drive.icon.get(), iconSize, iconSize, 0, nullptr, DI_NORMAL);
    }
    text.left += iconSize + pad + pad;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // A long label is shortened, never the letter after it.
    const auto measure = [dc](std::wstring_view shown) { return win::TextWidth(dc, shown); };
    const std::wstring name =
        core::FitNamedLine(core::DriveNamedLine(drive.name, drive.letter), text.right - text.left, measure);
    ::DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (item.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &item.rcItem);
}

// ---------------------------------------------------------------------------
// The dialog

TfrmStart::TfrmStart() {
    TargetDrive_.onDriveChange = [this] { TargetDriveDriveChange(); };
}

win::Frame TfrmStart::frame() const {
    return {StartWindowClassName, L"Copy Source Directories", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,  // class, caption, style
            WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
            {DesignClientWidth, DesignClientHeight}};
}

void TfrmStart::createControls() {
    using win::CreateControl;
    HWND self = hwnd();
    const DWORD label = SS_RIGHT | SS_CENTERIMAGE;
    HWND targetDriveLabel = CreateControl(self, WC_STATICW, L"Target Drive", label, StartIds::TargetDriveLabel);
    TargetDrive_.attach(CreateControl(self, WC_COMBOBOXW, L"",
                                      WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                      StartIds::TargetDrive));
    HWND operationLabel = CreateControl(self, WC_STATICW, L"Operation", label, StartIds::OperationLabel);
    selectOperation_ =
        CreateControl(self, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                      StartIds::Operation);
    HWND processingLabel = CreateControl(self, WC_STATICW, L"Existing File Processing", label, StartIds::ProcessingLabel);
    selectProcessing_ =
        CreateControl(self, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                      StartIds::Processing);
    checkCloseTeraCopy_ = CreateControl(self, WC_BUTTONW, L"Close TeraCopy after operation",
                                        WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, StartIds::CloseTeraCopy);
    // Disabled until the last choices are in place: a click that came earlier
    // would store the layout's defaults over them.
    btnCopy_ = CreateControl(self, WC_BUTTONW, L"&Copy", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON | WS_DISABLED,
                             StartIds::Copy);
    btnCancel_ = CreateControl(self, WC_BUTTONW, L"Cancel", WS_TABSTOP, StartIds::Cancel);

    // Labels right-aligned in a column left of their controls: a text wider
    // than its place grows to the left; the check box's grows to the right.
    constexpr int labelLeft = 4, labelWidth = 158, fieldLeft = 170, fieldWidth = 198;
    constexpr win::DesignRect cancelPlace = win::ButtonBarButton(
        DesignClientHeight - win::ButtonBarHeight, DesignClientWidth - win::ButtonBarSpacing);
    const unsigned fixed = win::AnchorTopLeft;
    win::AnchorLayout& places = layout();
    places.add(targetDriveLabel, {labelLeft, 14, labelWidth, 22}, fixed, true);
    places.add(TargetDrive_.handle(), {fieldLeft, 12, fieldWidth, 200}, fixed);
    places.add(operationLabel, {labelLeft, 51, labelWidth, 21}, fixed, true);
    places.add(selectOperation_, {fieldLeft, 50, fieldWidth, 200}, fixed);
    places.add(processingLabel, {labelLeft, 85, labelWidth, 21}, fixed, true);
    places.add(selectProcessing_, {fieldLeft, 84, fieldWidth, 200}, fixed);
    places.add(checkCloseTeraCopy_, {fieldLeft, 117, fieldWidth, 19}, fixed, true);
    places.add(btnCopy_, win::ButtonLeftOf(cancelPlace), fixed);
    places.add(btnCancel_, cancelPlace, fixed);
}

void TfrmStart::FormCreate() {
    fillEditableList(selectOperation_, core::OperationEntries(), core::DefaultOperationIndex);
    fillEditableList(selectProcessing_, core::ProcessingEntries(), core::DefaultProcessingIndex);
    TargetDrive_.build();
    try {
        restoreChoices();
    } catch (const std::exception& error) {
        // As when the restore ran on activation: the rest of it is skipped,
        // the dialog still opens with Copy available, and the error is shown
        // over it once it is there.
        restoreError_ = std::current_exception();
        ::EnableWindow(btnCopy_, TRUE);
    }
}

// The drive list's items follow the scale.
void TfrmStart::onDpiChanged(int dpi) {
    ::SendMessageW(TargetDrive_.handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), win::Scale(DriveItemHeight, dpi));
    ::SendMessageW(TargetDrive_.handle(), CB_SETITEMHEIGHT, 0, win::Scale(DriveItemHeight, dpi));
}

// The last choices are restored before the dialog is shown, so that it never
// takes a click while it still shows the layout's defaults. The steps keep
// their order; only the message about missing drives waits for activation,
// so that it appears over the dialog.
void TfrmStart::restoreChoices() {
    const bool checked = ::SendMessageW(checkCloseTeraCopy_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool close = win::settings::ReadCloseTeraCopy(checked);
    ::SendMessageW(checkCloseTeraCopy_, BM_SETCHECK, close ? BST_CHECKED : BST_UNCHECKED, 0);
    const int operation = win::settings::ReadOperationIndex(-1);
    if (operation >= 0) ::SendMessageW(selectOperation_, CB_SETCURSEL, static_cast<WPARAM>(operation), 0);
    const int processing = win::settings::ReadProcessingIndex(-1);
    if (processing >= 0) ::SendMessageW(selectProcessing_, CB_SETCURSEL, static_cast<WPARAM>(processing), 0);
    if (TargetDrive_.count() > 0) {
        selectRememberedDrive();
        // A copy offered when its drive arrived goes to that drive.
        if (OfferedDrive) TargetDrive_.selectLetter(OfferedDrive);
        ::EnableWindow(btnCopy_, TRUE);
    }
}

// The drive the project was last copied to, else the drive stored last,
// wherever its letter is now, else the stored letter; chosen from what the
// drives answered when they were listed.
void TfrmStart::selectRememberedDrive() {
    const std::wstring stored = win::settings::ReadTargetDrive(L"");
    const wchar_t storedLetter = stored.empty() ? 0 : stored.front();
    core::DriveIdentity recorded, storedDrive;
    try {
        storedDrive = win::settings::ReadTargetDriveIdentity();
        if (const auto record = win::ReadCopyRecord(ProjectPath)) recorded = record->drive;
    } catch (const std::exception&) {
        // What cannot be read leaves the selection by letter.
    }
    if (const wchar_t letter = core::ChooseTargetDrive(recorded, storedDrive, storedLetter, TargetDrive_.answers()))
        TargetDrive_.selectLetter(letter);
}

void TfrmStart::FormActivate() {
    if (restoreError_) std::rethrow_exception(std::exchange(restoreError_, nullptr));
    if (TargetDrive_.count() == 0 && !::IsWindowEnabled(btnCopy_))
        win::ShowInformation(L"Unable to copy, no external drives available");
}

// The list has just been read again: only the button follows.
void TfrmStart::TargetDriveDriveChange() { SetDriveState(); }

void TfrmStart::SetDriveState() { ::EnableWindow(btnCopy_, TargetDrive_.count() > 0 ? TRUE : FALSE); }

void TfrmStart::CopyDialogButtonsClickOk() {
    if (const wchar_t letter = TargetDrive_.selectedLetter()) {
        win::settings::WriteTargetDrive(std::wstring(1, letter));
        win::settings::WriteTargetDriveIdentity(TargetDrive_.selectedIdentity());
    }
    win::settings::WriteOperation(core::EditableListValue(core::OperationEntries(), win::WindowText(selectOperation_)));
    win::settings::WriteOperationIndex(selectedIndex(selectOperation_));
    win::settings::WriteProcessing(core::EditableListValue(core::ProcessingEntries(), win::WindowText(selectProcessing_)));
    win::settings::WriteProcessingIndex(selectedIndex(selectProcessing_));
    win::settings::WriteCloseTeraCopy(::SendMessageW(checkCloseTeraCopy_, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void TfrmStart::onCommand(int id, int /*notification*/, HWND /*control*/) {
    switch (id) {
    case StartIds::Copy:
        // Enter reaches here even while the button is disabled.
        if (::IsWindowEnabled(btnCopy_)) {
            CopyDialogButtonsClickOk();
            endModal(IDOK);
        }
        return;
    case StartIds::Cancel:
        endModal(IDCANCEL);
        return;
    }
}

LRESULT TfrmStart::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlID == static_cast<UINT>(StartIds::TargetDrive)) {
            TargetDrive_.measureItem(*item, dpi());
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == static_cast<UINT>(StartIds::TargetDrive)) {
            TargetDrive_.drawItem(*item, dpi());
            return TRUE;
        }
        break;
    }
    case WM_DEVICECHANGE: {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && header &&
            header->dbch_devicetype == DBT_DEVTYP_VOLUME)
            TargetDrive_.volumeChanged();
        return TRUE;
    }
    }
    return Dialog::handleMessage(message, wParam, lParam);
}

}  // namespace ui
