#include "ui/DriveWatcher.h"

#include <dbt.h>

#include <algorithm>
#include <ctime>

#include "core/CopyRecord.h"
#include "core/SplitDelimited.h"
#include "resource.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/mainForm.h"
#include "win/Layout.h"
#include "win/Settings.h"
#include "win/Shell.h"
#include "win/SignInStart.h"

namespace ui {
namespace {

constexpr UINT_PTR ReminderTimer = 1;
// While the main window is open it shows what is due itself: looked at again later.
constexpr std::int64_t ReminderRetrySeconds = std::int64_t{60} * 60;
// SetTimer's longest wait is some 24 days; a day is the longest asked for here.
constexpr std::int64_t LongestTimerSeconds = std::int64_t{24} * 60 * 60;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool MainWindowOpen() { return ::FindWindowW(InstanceWindowClassName, nullptr) != nullptr; }

std::int64_t ReadLastReminder() {
    try {
        return core::ParseUtcTimestamp(win::settings::ReadLastReminder(L"")).value_or(0);
    } catch (...) {
        return 0;
    }
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace

std::wstring WatcherCommandLine() { return Quoted(win::ExecutablePath()) + L" " + std::wstring(core::WatchSwitch); }

void SetWatching(bool on) {
    if (!on) {
        win::RemoveWatcherStartAtSignIn();
        if (HWND running = ::FindWindowW(WatcherWindowClassName, nullptr))
            ::PostMessageW(running, WM_APP_WATCHER_STOP, 0, 0);
        return;
    }
    win::SetWatcherStartAtSignIn(WatcherCommandLine());
    // The watcher itself makes sure only one runs.
    (void)win::StartProgram(WatcherCommandLine());
}

DriveWatcher::DriveWatcher() = default;

DriveWatcher::~DriveWatcher() { removeIcon(); }

void DriveWatcher::removeIcon() {
    if (!std::exchange(iconAdded_, false)) return;
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = hwnd();
    icon.uID = WatcherIds::Icon;
    ::Shell_NotifyIconW(NIM_DELETE, &icon);
}

void DriveWatcher::start() {
    registerClass(WatcherWindowClassName);
    // Hidden and never shown, but top-level: the system's volume
    // announcements go to top-level windows only.
    createWindow(WatcherWindowClassName, L"Kestomar Drive Watcher", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0, nullptr);
    results_.attach(hwnd(), WM_APP_RESULTS_WAITING);
    offers_.attach(hwnd());
    taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
    addIcon();
    checkReminders();
}

void DriveWatcher::addIcon() {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof(icon);
    icon.hWnd = hwnd();
    icon.uID = WatcherIds::Icon;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_APP_WATCHER_ICON;
    icon.hIcon = win::SharedAppIcon(IDI_APP, ::GetSystemMetrics(SM_CXSMICON));
    wcscpy_s(icon.szTip, L"Kestomar: offers copies when backup drives arrive");
    iconAdded_ = ::Shell_NotifyIconW(NIM_ADD, &icon) != FALSE;
}

void DriveWatcher::showMenu() {
    win::UniqueMenu menu(::CreatePopupMenu());
    ::AppendMenuW(menu.get(), MF_STRING, WatcherIds::MenuOpen, L"&Open Kestomar");
    ::AppendMenuW(menu.get(), MF_STRING, WatcherIds::MenuStop, L"&Stop Watching for Drives");
    ::SetMenuDefaultItem(menu.get(), WatcherIds::MenuOpen, FALSE);
    POINT at{};
    ::GetCursorPos(&at);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    ::SetForegroundWindow(hwnd());
    ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
    ::PostMessageW(hwnd(), WM_NULL, 0, 0);
}

std::vector<std::wstring> DriveWatcher::recentProjects() {
    const std::wstring recent = win::settings::ReadRecentProjects(L"");
    return recent.empty() ? std::vector<std::wstring>{} : core::SplitDelimited(L';', recent);
}

void DriveWatcher::offerAnswered() {
    const std::optional<AcceptedOffer> accepted = offers_.takeAnswer();
    if (!accepted) return;
    // The user has just clicked the offer: the program it starts may come forward.
    ::AllowSetForegroundWindow(ASFW_ANY);
    (void)win::StartProgram(Quoted(win::ExecutablePath()) + L" " + Quoted(accepted->project) + L" " +
                            core::OfferedDriveArgument(accepted->letter));
}

void DriveWatcher::checkReminders() {
    ::KillTimer(hwnd(), ReminderTimer);
    const std::int64_t now = Now();
    if (MainWindowOpen() || reminder_) {
        armReminderTimer(now + ReminderRetrySeconds, now);
        return;
    }
    const std::int64_t last = ReadLastReminder();
    const std::vector<core::ProjectCopies> projects = ReadProjectCopies(recentProjects());
    const std::vector<core::Reminder> due = core::RemindersDue(projects, offers_.presentDrives(), last, now);
    if (!due.empty()) {
        try {
            win::settings::WriteLastReminder(core::UtcTimestamp(now));
        } catch (...) {
            // Not remembered: the next start may remind again the same day.
        }
        reminder_ = std::make_unique<CopyOfferWindow>(core::ReminderText(due), std::vector<std::wstring>{},
                                                      std::nullopt);
        reminder_->show([this](std::optional<std::size_t>) {
            reminderClosed_ = true;
            ::PostMessageW(hwnd(), WM_APP_OFFER_ANSWERED, 0, 0);
        });
        armReminderTimer(now + core::SecondsPerDay, now);
        return;
    }
    armReminderTimer(core::NextReminderCheck(projects, last, now), now);
}

void DriveWatcher::armReminderTimer(std::int64_t at, std::int64_t now) {
    const std::int64_t seconds = std::clamp<std::int64_t>(at - now, 60, LongestTimerSeconds);
    ::SetTimer(hwnd(), ReminderTimer, static_cast<UINT>(seconds * 1000), nullptr);
}

LRESULT DriveWatcher::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DEVICECHANGE:
        // While the main window is open, the offer is its own; a drive's
        // going is followed all the same, so that its next arrival is new.
        if (wParam == DBT_DEVICEREMOVECOMPLETE || !MainWindowOpen())
            offers_.deviceChanged(wParam, lParam, recentProjects());
        return TRUE;
    case WM_APP_RESULTS_WAITING: results_.runWaiting(); return 0;
    case WM_APP_OFFER_ANSWERED:
        if (std::exchange(reminderClosed_, false)) reminder_.reset();
        offerAnswered();
        return 0;
    case WM_TIMER:
        if (wParam == ReminderTimer) checkReminders();
        return 0;
    case WM_APP_WATCHER_ICON:
        if (LOWORD(lParam) == WM_RBUTTONUP || LOWORD(lParam) == WM_CONTEXTMENU) showMenu();
        else if (LOWORD(lParam) == WM_LBUTTONDBLCLK) (void)win::StartProgram(Quoted(win::ExecutablePath()));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == WatcherIds::MenuOpen) (void)win::StartProgram(Quoted(win::ExecutablePath()));
        else if (LOWORD(wParam) == WatcherIds::MenuStop) {
            win::RemoveWatcherStartAtSignIn();
            ::DestroyWindow(hwnd());
        }
        return 0;
    case WM_APP_WATCHER_STOP:
    case WM_CLOSE: ::DestroyWindow(hwnd()); return 0;
    case WM_DESTROY:
        removeIcon();
        ::PostQuitMessage(0);
        return 0;
    }
    if (message == taskbarCreated_ && taskbarCreated_) {
        // Explorer started again: the icon is added to its new notification area.
        addIcon();
        return 0;
    }
    return Window::handleMessage(message, wParam, lParam);
}

}  // namespace ui
