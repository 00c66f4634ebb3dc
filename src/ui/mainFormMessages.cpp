#include "ui/mainForm.h"

// The main window's message dispatch: the messages only it has, and the
// commands of its controls, menu and shortcuts.

#include <commctrl.h>

#include <utility>

#include "core/SessionEndReason.h"
#include "win/Shell.h"
#include "win/ShutdownBlockReason.h"

namespace ui {

LRESULT TfrmMain::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Folders may have come or gone while the user was elsewhere: asked
    // again in the background, drawn as last known until then.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) refreshFolderPresence();
    switch (message) {
    case WM_NOTIFY:
        onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_DROPFILES:
        filesDropped(reinterpret_cast<HDROP>(wParam));
        refreshFolderPresence();
        return 0;
    case WM_MEASUREITEM: {
        // Sent while the list is being created, before its handle is known.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(MainIds::SourceList)) break;
        item->itemHeight = static_cast<UINT>(win::Scale(SourceItemDesignHeight, dpi()));
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == static_cast<UINT>(MainIds::LastCopy)) {
            lastCopy_.draw(*item);
            return TRUE;
        }
        if (item->CtlID != static_cast<UINT>(MainIds::SourceList)) break;
        const auto name = listSourceDirectories_.itemForDrawing(item->itemID);
        DrawSourceItem(*item, name && folderPresence_.isMissing(*name));
        return TRUE;
    }
    case WM_INITMENUPOPUP:
        if (reinterpret_cast<HMENU>(wParam) == menuCopyInterval_.handle())
            menuCopyIntervalPopup();
        else
            menuOpening();
        break;
    case WM_APP_RESULTS_WAITING:
        results_.runWaiting();
        return 0;
    case WM_DEVICECHANGE:
        deviceChanged(wParam, lParam);
        return TRUE;
    case WM_APP_OFFER_ANSWERED:
        offerAnswered();
        return 0;
    case WM_APP_COPY_TO_DRIVE:
        copyToDrive(static_cast<wchar_t>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam != MainIds::RootSettledTimer) break;
        ::KillTimer(hwnd(), MainIds::RootSettledTimer);
        refreshFolderPresence();
        return 0;
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == listSourceDirectories_.handle()) return sourceListKey(LOWORD(wParam));
        return -1;
    case WM_SETCURSOR:
        if (droppedFolders_.busy()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_COPYDATA:
        return ReceiveCommandLine(reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_APP_RESTORE_INSTANCE:
        RestoreInstance();
        return 0;
    case WM_APP_HANDED_OVER_RELEASED:
        openHeldHandOver();
        return 0;
    case WM_APP_FIRST_IDLE:
        if (recentDocumentAtIdle_) win::AddToRecentDocuments(*std::exchange(recentDocumentAtIdle_, std::nullopt));
        removeListFilesLeftBehind();
        return 0;
    // Windows logs off, shuts down, or closes the program for an update. No
    // way out runs then: after WM_ENDSESSION the process may be stopped at
    // any moment. So unsaved changes are offered for saving first, as every
    // way out offers them, and the answer never holds the session up (a save
    // that fails throws: the window's message dispatch shows the error and
    // answers 0, and Windows asks the user whether to end the session all
    // the same).
    case WM_QUERYENDSESSION: {
        if (sessionEndWaitsForRun()) return FALSE;
        // Windows covers the question with its session-end screen, which
        // names the programs that hold the session up: while the question
        // waits, it also says which project, and no longer once answered.
        std::optional<win::ShutdownBlockReason> reason;
        if (session_.ProjectModified) reason.emplace(hwnd(), core::SessionEndReason(session_.ProjectFileName));
        PromptSaveProject();
        return TRUE;
    }
    case WM_ENDSESSION:
        if (wParam) leaveNothingBehind();
        return 0;
    case WM_APP_RUN_WAY_OUT:
        carryOutWayOut(static_cast<WayOut>(wParam));
        return 0;
    case WM_CLOSE:
        if (!ending_ && !runWayOut_.deferred(WayOut::Close)) leaveByFrame();
        return 0;
    }
    return FramedWindow::handleMessage(message, wParam, lParam);
}

void TfrmMain::onCommand(int id, int notification, HWND control) {
    if (const auto entry = menuRecent_.entryOf(id); entry && !control) {
        RecentProjectClick(*entry);
        return;
    }
    if (const auto interval = CopyIntervalMenu::choiceOf(id); interval && !control) {
        menuCopyIntervalClick(*interval);
        return;
    }
    switch (id) {
    case MainIds::StartCopy:
        // Enter reaches here even while the button is disabled.
        if (::IsWindowEnabled(btnStartCopy_)) RzDialogButtonsMainClickOk();
        return;
    case MainIds::Close: RzDialogButtonsMainClickCancel(); return;
    case MainIds::MenuNew: menuNewClick(); return;
    case MainIds::MenuOpen: menuOpenClick(); return;
    case MainIds::MenuSave: menuSaveClick(); return;
    case MainIds::MenuSaveAs: menuSaveAsClick(); return;
    case MainIds::MenuSettings: menuSettingsClick(); return;
    case MainIds::MenuCheckLastCopy: menuCheckLastCopyClick(); return;
    case MainIds::MenuCopyHistory: menuCopyHistoryClick(); return;
    case MainIds::MenuWatchDrives: menuWatchDrivesClick(); return;
    case MainIds::MenuExit: btnCloseClick(); return;
    case MainIds::MenuAbout: menuAboutClick(); return;
    case MainIds::MenuDocumentation: menuDocumentationClick(); return;
    case MainIds::RootPath:
        if (notification == EN_CHANGE && !showingProject_) {
            // Each key would ask about the visible entries again: wait until typing pauses.
            folderPresence_.pause();
            ::SetTimer(hwnd(), MainIds::RootSettledTimer, MainIds::RootSettledDelay, nullptr);
            editRootPathChange();
        }
        return;
    case MainIds::RootBrowse: editRootPathButtonClick(); return;
    case MainIds::AddSource:
        btnAddSourceDirectoryClick();
        refreshFolderPresence();
        return;
    case MainIds::RemoveSource: btnRemoveSourceDirectoryClick(); return;
    case MainIds::ClearSources: btnClearSourceDirectoriesClick(); return;
    case MainIds::SourceList:
        if (notification == LBN_SELCHANGE || notification == LBN_SETFOCUS || notification == LBN_KILLFOCUS)
            ActionSourceItemSelectionChangeExecute();
        else if (notification == LBN_DBLCLK)
            btnRemoveSourceDirectoryClick();
        return;
    }
}

void TfrmMain::onNotify(const NMHDR& header) {
    if (StatusBar_.isCopyrightClick(header)) RzStatusPaneCopyrightClick();
}

}  // namespace ui
