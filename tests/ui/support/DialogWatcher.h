#pragma once
// Answers the modal windows (message boxes, file dialogs) that a window under
// test opens on the test's own thread. A second thread watches for them,
// records what they said and answers them as scripted.

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

struct SeenDialog {
    std::wstring caption;
    std::wstring text;  // a message box's text; empty for other dialogs
};

class DialogWatcher {
public:
    using Answer = std::function<void(HWND dialog)>;

    DialogWatcher();
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // Answers for the next dialogs, in order. Without a scripted answer a
    // dialog is cancelled (IDCANCEL, or IDNO/IDOK when that is all it has).
    void then(Answer answer);
    void thenClick(int buttonId);
    // For a file or folder dialog: type the path and confirm.
    void thenChoose(const std::wstring& path);

    // Also treat top-level windows of this class as dialogs (the program's
    // own modal windows); message boxes and file dialogs are always watched.
    void watchClass(const std::wstring& className);

    // Waits until every scripted answer has been taken by a dialog and has
    // returned; what the answers wrote can then be read by the test. False
    // when that did not happen within the time.
    bool waitForAnswers(DWORD timeoutMilliseconds = 5000);

    std::vector<SeenDialog> seen() const;
    std::vector<std::wstring> seenTexts() const;
    // Forgets what was seen. Scripted answers still waiting fail the test,
    // here and when the watcher ends.
    void clear();

    // Static helpers usable in answers.
    static std::wstring textOf(HWND window);
    static HWND firstVisibleEdit(HWND dialog);
    static void click(HWND dialog, int buttonId);

private:
    void run();
    void failOnUnusedAnswers();

    mutable std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<SeenDialog> seen_;
    bool answering_ = false;  // a scripted answer is running
    std::condition_variable answersChanged_;
    std::vector<HWND> handled_;
    std::vector<std::wstring> classes_{L"#32770"};
    std::atomic<bool> stop_{false};
    DWORD processId_;
    std::thread thread_;
};

}  // namespace uitest
