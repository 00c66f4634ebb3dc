#include "ui/mainForm.h"

// Copies offered when a backup drive arrives, while the main window is open,
// and the setting that has the watcher offer them while it is closed.

#include "core/CopyOffers.h"
#include "core/TextCase.h"
#include "ui/DriveWatcher.h"
#include "win/ErrorBox.h"
#include "win/FileSystem.h"
#include "win/MessageBoxes.h"
#include "win/SignInStart.h"

namespace ui {

// Answered at once: the drive is asked who it is on a thread of its own.
void TfrmMain::deviceChanged(WPARAM event, LPARAM data) {
    copyOffers_.deviceChanged(event, data, session_.RecentProjectList);
}

void TfrmMain::offerAnswered() {
    if (const std::optional<AcceptedOffer> accepted = copyOffers_.takeAnswer()) acceptOffer(*accepted);
}

void TfrmMain::acceptOffer(const AcceptedOffer& offer) {
    // The user chose the copy: the window comes forward, and a window of the
    // program that waits for an answer comes first.
    RestoreInstance();
    if (session_.CopyDialogOpen || !::IsWindowEnabled(hwnd()) || leaving_) return;
    if (!core::EqualsIgnoreCase(offer.project, session_.ProjectFileName)) {
        PromptSaveProject();
        if (!win::FileExists(offer.project)) {
            win::ShowInformation(L"Selected Project does not exist (" + offer.project + L")");
            return;
        }
        OpenProject(offer.project);
    }
    copyToDrive(offer.letter);
}

// A start, or a hand-over, that carries an accepted offer's drive: the copy
// options open once the window is up and the project is in it.
void TfrmMain::copyToOfferedDrive(const std::vector<std::wstring>& arguments) {
    if (const std::optional<wchar_t> letter = core::OfferedDriveOf(arguments))
        ::PostMessageW(hwnd(), WM_APP_COPY_TO_DRIVE, *letter, 0);
}

void TfrmMain::copyToDrive(wchar_t letter) {
    if (letter < L'A' || letter > L'Z' || session_.CopyDialogOpen || !::IsWindowEnabled(hwnd())) return;
    if (::IsWindowEnabled(btnStartCopy_)) RzDialogButtonsMainClickOk(letter);
}

void TfrmMain::menuWatchDrivesClick() { SetWatching(!win::WatcherStartsAtSignIn()); }

void TfrmMain::menuOpening() {
    ::CheckMenuItem(::GetMenu(hwnd()), MainIds::MenuWatchDrives,
                    MF_BYCOMMAND | (win::WatcherStartsAtSignIn() ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace ui
