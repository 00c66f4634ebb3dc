#pragma once
// The watcher: the program started with the watch switch at sign-in, without
// a main window, to offer the copies due when a backup drive arrives while
// the main window is closed, and to remind once a day of projects due while
// their drives are away. It is not the instance: a start of the program
// still opens, or hands over to, the main window. It has a hidden window of
// its own class (the system's volume announcements reach top-level windows)
// and a notification-area icon with its menu. Idle, it waits for messages
// only: its one timer fires when a reminder may next be due.

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/CopyOfferWatch.h"
#include "win/ResultQueue.h"
#include "win/Window.h"

namespace ui {

inline constexpr const wchar_t* WatcherWindowClassName = L"Quorvane.Kestomar.Watcher";

// The command line that starts the watcher: this program's path, quoted, and the switch.
std::wstring WatcherCommandLine();
// Turns watching on (stored in the Run key, and a watcher started now when
// none runs) or off (the start removed, and the running watcher told to end).
void SetWatching(bool on);

class DriveWatcher final : public win::Window {
public:
    DriveWatcher();
    ~DriveWatcher() override;
    // Creates the hidden window and the icon, and looks at the reminders once.
    void start();

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void addIcon();
    void removeIcon();
    void showMenu();
    void offerAnswered();
    void checkReminders();
    void armReminderTimer(std::int64_t at, std::int64_t now);
    static std::vector<std::wstring> recentProjects();

    UINT taskbarCreated_ = 0;
    bool iconAdded_ = false;
    std::unique_ptr<CopyOfferWindow> reminder_;
    bool reminderClosed_ = false;
    // Before the queue, which goes first with the tasks that reach the watch.
    CopyOfferWatch offers_{results_};
    win::ResultQueue results_;
};

}  // namespace ui
