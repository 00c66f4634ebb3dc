/*
 * Polls from a second thread for visible top-level windows of this process whose class is watched,
 * records each new one and answers it. The test queues answers beforehand; each new dialog takes
 * the next in order, or gets a default button when the queue is empty. One mutex guards the queue,
 * the record, the class list and the handled windows, but answers run without it, on the watcher's
 * thread. Answers still queued when the record is cleared or the watcher ends fail the test.
 */
#include "support/DialogWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "shared/TopLevelWindows.h"
#include "shared/WaitUntil.h"
#include "support/WindowIdle.h"

namespace uitest {

// The thread starts at once and uses the other members, so thread_ has to stay the last one
// declared in the class.
DialogWatcher::DialogWatcher() : processId_(::GetCurrentProcessId()), thread_([this] { run(); }) {}

DialogWatcher::~DialogWatcher() {
    stop_ = true;
    // Joined before the leftovers are counted: an answer still running finishes first, and no
    // dialog can take another afterwards.
    thread_.join();
    failOnUnusedAnswers();
}

// A scripted answer that no dialog took means a dialog the test expected
// never came: the test must not pass quietly.
void DialogWatcher::failOnUnusedAnswers() {
    std::size_t unused = 0;
    {
        std::lock_guard lock(mutex_);
        unused = answers_.size();
        // Emptied so that answers reported by clear() are not reported again by the destructor.
        answers_.clear();
    }
    if (unused != 0) ADD_FAILURE() << unused << " scripted dialog answer(s) never used: an expected dialog did not come";
}

void DialogWatcher::then(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void DialogWatcher::watchClass(const std::wstring& className) {
    std::lock_guard lock(mutex_);
    classes_.push_back(className);
}

void DialogWatcher::thenClick(int buttonId) {
    then([buttonId](HWND dialog) { click(dialog, buttonId); });
}

void DialogWatcher::thenChoose(const std::wstring& path) {
    then([path](HWND dialog) {
        HWND edit = nullptr;
        // The edit may appear later than the dialog's window, hence the wait.
        testshared::WaitUntil([&] { return (edit = firstVisibleEdit(dialog)) != nullptr; },
                              std::chrono::milliseconds(2000));
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        // The path was sent, not posted, so the dialog already has it when this click arrives.
        click(dialog, IDOK);
    });
}

std::vector<SeenDialog> DialogWatcher::seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

std::vector<std::wstring> DialogWatcher::seenTexts() const {
    std::vector<std::wstring> texts;
    // seen() takes the lock and returns a copy; holding mutex_ here as well would deadlock, as
    // std::mutex is not recursive.
    for (const auto& dialog : seen()) texts.push_back(dialog.text);
    return texts;
}

void DialogWatcher::clear() {
    // Takes the lock itself, so it has to run before the lock below.
    failOnUnusedAnswers();
    std::lock_guard lock(mutex_);
    seen_.clear();
}

bool DialogWatcher::waitForAnswers(DWORD timeoutMilliseconds) {
    std::unique_lock lock(mutex_);
    // An empty queue isn't enough: an answer leaves it before it runs, and answering_ covers the
    // time until it returns.
    return answersChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds),
                                    [&] { return answers_.empty() && !answering_; });
}

std::wstring DialogWatcher::textOf(HWND window) {
    // Room for 4095 characters and the terminator; longer text comes back cut.
    wchar_t buffer[4096] = {};
    ::SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

HWND DialogWatcher::firstVisibleEdit(HWND dialog) {
    struct Search {
        HWND found = nullptr;
    } search;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            ::GetClassNameW(child, name, 32);
            if (_wcsicmp(name, L"Edit") == 0 && ::IsWindowVisible(child)) {
                reinterpret_cast<Search*>(data)->found = child;
                // Stops at the first match. The enumeration also goes into children of children,
                // so an edit inside a combo box is found.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Posted, so the watcher is free to answer a further dialog that the click opens. If the dialog
// has no direct child with this id, it gets the command a button would have sent.
void DialogWatcher::click(HWND dialog, int buttonId) {
    HWND button = ::GetDlgItem(dialog, buttonId);
    if (button)
        ::PostMessageW(button, BM_CLICK, 0, 0);
    else
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

void DialogWatcher::run() {
    while (!stop_) {
        ::Sleep(25);
        std::vector<std::wstring> classes;
        {
            std::lock_guard lock(mutex_);
            classes = classes_;
        }
        std::vector<HWND> dialogs;
        for (const auto& [window, className] : testshared::VisibleTopLevelWindows(processId_))
            if (std::find(classes.begin(), classes.end(), className) != classes.end()) dialogs.push_back(window);
        for (HWND dialog : dialogs) {
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                // A dialog that stays open after its answer is met again on later passes and must
                // not use up a second one.
                if (std::find(handled_.begin(), handled_.end(), dialog) != handled_.end()) continue;
                handled_.push_back(dialog);
                HWND text = ::GetDlgItem(dialog, 0xFFFF);
                seen_.push_back({textOf(dialog), text ? textOf(text) : std::wstring()});
                if (!answers_.empty()) {
                    answer = std::move(answers_.front());
                    answers_.pop_front();
                    // Set under the same lock as the removal, so waitForAnswers() can't find the
                    // queue empty and nothing running in between.
                    answering_ = true;
                }
            }
            WaitUntilHandled(dialog);  // the dialog's own initialisation, posted as it showed
            // Without an answer, a Yes/No box that has no Cancel gets No. Other dialogs wait until
            // this one's answer returns.
            if (answer) {
                answer(dialog);
            } else if (::GetDlgItem(dialog, IDCANCEL)) {
                click(dialog, IDCANCEL);
            } else if (::GetDlgItem(dialog, IDNO)) {
                click(dialog, IDNO);
            } else {
                click(dialog, IDOK);
            }
            if (answer) {
                {
                    std::lock_guard lock(mutex_);
                    // Changed under the lock, so a waiter can't miss it between its check and its
                    // sleep.
                    answering_ = false;
                }
                answersChanged_.notify_all();
            }
        }
        // Forget windows that are gone, so a reused handle counts as new.
        std::lock_guard lock(mutex_);
        handled_.erase(std::remove_if(handled_.begin(), handled_.end(), [](HWND w) { return !::IsWindow(w); }),
                       handled_.end());
    }
}

}  // namespace uitest
