// The run window in-process: its log, the list file, the errors that end a
// run, and a window that answers while the run goes on.
#include <condition_variable>
#include <mutex>

#include "core/CopyRun.h"
#include "shared/CopyRunLog.h"
#include "shared/Utf16LeBytes.h"
#include "support/CopyJobSettings.h"
#include "support/Drives.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingLauncher.h"
#include "support/WindowIdle.h"
#include "support/WindowScript.h"
#include "ui/processingForm.h"
#include "win/CopyRunSystem.h"

using namespace uitest;

namespace {

// Filled by the script's thread while the window is open and read by the test once it has closed.
// The defaults fail the expectations if the step never ran.
struct RunView {
    std::vector<std::wstring> lines;
    std::wstring caption;
    bool closeEnabled = false;
    bool closeVisible = false;
    RECT frame{};
};

class CopyRunWindowTest : public MainWindowTest {
protected:
    // Sets up a run that passes its checks: a target drive, an existing tool and a root folder.
    // Tests add the source folders they need or spoil one of the settings.
    void SetUp() override {
        MainWindowTest::SetUp();
        // Old contents let a test tell a list file that was rewritten from one the run never
        // touched.
        listFile = folder.write(L"list.tmp", "from an earlier run\r\n");
        // An empty file is enough, for the run's check only asks whether the tool exists.
        tool = folder.write(L"tool.exe", "");
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::TargetDrive, L"E");
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, tool);
        root = folder.folder(L"root");
    }
    // Shows the window on this thread until it closes, while the script's step waits for the end
    // of the run, copies what is shown and clicks Close.
    RunView run(std::vector<std::wstring> sources) {
        RunView view;
        // Read before the step is queued, so the count is right even if run is called more than
        // once in a test.
        const int steps = script.done() + 1;
        script.then(ui::ProcessingWindowClassName, [&](HWND shown) {
            HWND close = ::GetDlgItem(shown, ui::ProcessingIds::Close);
            // Close becomes enabled when the run has ended, so this is the wait for the final log.
            testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(2000));
            view.lines = memoLines(shown);
            view.caption = DialogWatcher::textOf(shown);
            // Asked again instead of trusting the wait: after a timeout the view is still taken,
            // and the test then fails on closeEnabled.
            view.closeEnabled = ::IsWindowEnabled(close) != FALSE;
            view.closeVisible = ::IsWindowVisible(close) != FALSE;
            ::GetWindowRect(shown, &view.frame);
            ::PostMessageW(close, BM_CLICK, 0, 0);
        });
        ui::TfrmProcessing runWindow;
        runWindow.RootPath = root;
        runWindow.SourceSubdirectoryList = std::move(sources);
        runWindow.TemporaryFilePath = listFile;
        // Only a pointer is handed over; the launcher is a member of the fixture and outlives the
        // window.
        runWindow.RzLauncher = &launcher;
        runWindow.showModal(nullptr);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns a view.
        EXPECT_TRUE(script.waitDone(steps)) << "the look at the run window did not end";
        return view;
    }

    TempFolder folder;
    std::wstring listFile, tool, root;
    RecordingLauncher launcher;
    WindowScript script;
};

TEST_F(CopyRunWindowTest, LogsEveryStepWritesTheListAndStartsTheTool) {
    folder.folder(L"root\\Alpha");
    folder.folder(L"root\\Gamma");
    // Beta has no folder and is skipped; the other two must keep the order given here, not an
    // alphabetical one.
    const RunView view = run({L"Gamma", L"Beta", L"Alpha"});
    const std::wstring parameters = testshared::DefaultCopyParameters(listFile);
    // The drive's space differs between machines and is cut before the logs are compared.
    EXPECT_EQ(testshared::WithDriveSpaceCut(view.lines),
              testshared::ExpectedTwoOfThreeRunLog(tool, root, listFile, L"0 bytes in 0 files"));
    // Full paths, one per line, each ended by CR LF, and no byte order mark as the code page can
    // hold them all.
    EXPECT_EQ(folder.read(L"list.tmp"), asciiBytes(root + L"\\Gamma\r\n" + root + L"\\Alpha\r\n"));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], std::make_pair(tool, parameters));
    EXPECT_EQ(view.caption, L"Copying...");
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_TRUE(view.closeVisible);
    EXPECT_GE(view.frame.right - view.frame.left, 640);
    EXPECT_GE(view.frame.bottom - view.frame.top, 480);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(CopyRunWindowTest, ForbiddenCharacterEndsTheRunInTheErrorBox) {
    folder.folder(L"root\\Alpha");
    // Alpha is given on both sides of the bad name, so the list file shows where the run stopped.
    const RunView view = run({L"Alpha", L"Be|ta", L"Alpha"});
    EXPECT_EQ(view.lines.back(), L"Creating temporary file: " + listFile);
    EXPECT_TRUE(view.closeEnabled);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, L"Veltrane");
    EXPECT_EQ(dialogs.seen()[0].text, L"Invalid characters in path\n[Be|ta].");
    // One Alpha, not two: the entry before the bad name was written, and nothing after it.
    EXPECT_EQ(folder.read(L"list.tmp"), asciiBytes(root + L"\\Alpha\r\n"));
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(CopyRunWindowTest, FailedChecksLeaveTheListFileAlone) {
    // Removes the target drive SetUp stored. With the tool's path pointing nowhere as well, the
    // log must carry both errors, so the first does not end the checks.
    ClearSettings();
    win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, folder.file(L"none.exe"));
    const RunView view = run({L"Alpha"});
    // Compared letter by letter with what the window logs, so a change of wording there has to be
    // made here too.
    EXPECT_EQ(view.lines, (std::vector<std::wstring>{L"Validating process configuration",
                                                     L"Error: Missing target drive assignment.",
                                                     L"Error: TeraCpy executable does not exist",
                                                     L"Root Path: " + root, L"Source diretcories: 1"}));
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_EQ(folder.read(L"list.tmp"), "from an earlier run\r\n");
    EXPECT_TRUE(launcher.launches.empty());
}

// The file as the copy tool is to read it: FF FE, then the text in UTF-16LE.
std::string Utf16LeFile(const std::wstring& text) {
    // The length 2 takes exactly the two mark bytes. Copying character by character is enough,
    // since wchar_t on Windows is already a UTF-16 unit.
    return std::string("\xFF\xFE", 2) + testshared::Utf16LeBytes(std::u16string(text.begin(), text.end()));
}

TEST_F(CopyRunWindowTest, PathTheCodePageLacksIsListedWithEveryOtherInAUnicodeListFile) {
    // The literal is split because a hex escape takes every hex digit that follows: joined, the c
    // of "cia" would become part of the character's number.
    const std::wstring polish =
        L"Zdj\x0119"
        L"cia";
    ASSERT_FALSE(win::AnsiCodePage().canRepresent(polish)) << "the test needs a code page that lacks this letter";
    folder.folder(L"root\\Alpha");
    folder.folder(L"root\\" + polish);
    const RunView view = run({L"Alpha", polish});
    // Guards the iterators below, which reach up to begin() + 9.
    ASSERT_GE(view.lines.size(), 10u);
    EXPECT_EQ(std::vector<std::wstring>(view.lines.begin() + 6, view.lines.begin() + 9),
              (std::vector<std::wstring>{L"Folders to copy: 2", L"Folders skipped: 0",
                                         L"List file written as Unicode (UTF-16)"}));
    // Alpha alone would fit the code page, but one path that does not turns the whole file into
    // UTF-16, with a single mark at its start.
    EXPECT_EQ(folder.read(L"list.tmp"), Utf16LeFile(root + L"\\Alpha\r\n" + root + L"\\" + polish + L"\r\n"));
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// The machine's file system, except that the run stops before one folder
// until the test lets it go on.
class HeldUpSystem final : public core::CopyRunSystem {
public:
    // The path is compared as an exact string, so it has to be spelled as the run builds it: root,
    // backslash, name.
    explicit HeldUpSystem(std::wstring holdAt) : holdAt_(std::move(holdAt)) {}
    ~HeldUpSystem() override { release(); }

    std::uint32_t logicalDrives() const override { return real_.logicalDrives(); }
    bool fileExists(const std::wstring& path) const override { return real_.fileExists(path); }
    // Blocks the calling thread at the chosen folder. The wait gives up the mutex, so release can
    // take it from another thread; afterwards the real answer is returned, and later calls no
    // longer stop.
    bool directoryExists(const std::wstring& path) const override {
        if (path == holdAt_) {
            std::unique_lock lock(mutex_);
            reached_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        return real_.directoryExists(path);
    }
    const core::CodePage& listFileCodePage() const override { return real_.listFileCodePage(); }
    std::unique_ptr<core::ListFileWriter> createListFile(const std::wstring& path) override {
        return real_.createListFile(path);
    }

    // reached_ stays set, so it does not matter whether the run gets to the folder before or after
    // this call. False after ten seconds without it.
    bool waitUntilReached() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return reached_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    win::WindowsCopyRunSystem real_;
    std::wstring holdAt_;
    // Mutable, as are the condition and reached_, because directoryExists is const and still has
    // to lock, signal and record.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool reached_ = false;
    bool released_ = false;
};

// Sent from the script's thread: answered within the time only while the
// window's own thread keeps handling messages.
bool answers(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    // The return value is 0 on a timeout or failure. The message's own result is ignored, so an
    // answer of 0 still counts as answered.
    return ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 2000, &result) != 0;
}

TEST_F(CopyRunWindowTest, AnswersAndShowsTheLinesSoFarWhileTheRunGoesOnButCannotBeClosed) {
    folder.folder(L"root\\Alpha");
    folder.folder(L"root\\Gamma");
    // Declared before the window, which gets only a pointer to it, so it is destroyed after the
    // window.
    HeldUpSystem system(root + L"\\Beta");
    // Each default is the opposite of what the test expects, so a step that skipped its look
    // cannot pass.
    struct MidRun {
        bool reached = false, answered = false;
        std::vector<std::wstring> lines;
        bool closeEnabled = true, closeBoxGrayed = false, stillOpen = false;
        std::vector<std::wstring> linesAfterClosingAttempts;
    } mid;
    std::vector<std::wstring> finalLines;
    std::wstring typedAfterTheRun;
    script.then(ui::ProcessingWindowClassName, [&](HWND shown) {
        HWND memo = ::GetDlgItem(shown, ui::ProcessingIds::Output);
        HWND close = ::GetDlgItem(shown, ui::ProcessingIds::Close);
        mid.reached = system.waitUntilReached();
        mid.answered = answers(memo, WM_GETTEXTLENGTH);
        if (mid.answered) {
            // The run may already be waiting at Beta while its last lines are still on their way
            // to the window, hence a wait for all six.
            testshared::WaitUntil([&] { return memoLines(shown).size() >= 6; }, std::chrono::milliseconds(1000));
            mid.lines = memoLines(shown);
            // Every way to close, and typing into the log: none may take effect.
            answers(shown, WM_CLOSE);
            answers(shown, WM_COMMAND, IDCANCEL);
            answers(close, BM_CLICK);
            answers(memo, WM_CHAR, L'x');
            mid.stillOpen = ::IsWindowVisible(shown) != FALSE;
            mid.closeEnabled = ::IsWindowEnabled(close) != FALSE;
            // Graying SC_CLOSE in the system menu also disables the X in the title bar.
            mid.closeBoxGrayed = (::GetMenuState(::GetSystemMenu(shown, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
            mid.linesAfterClosingAttempts = memoLines(shown);
        }
        // Outside the if, so that the run is let go even when the window did not answer; otherwise
        // Close would stay disabled and showModal would not return.
        system.release();
        testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(2000));
        finalLines = memoLines(shown);
        // An ordinary text box again once the run has ended.
        ::SendMessageW(memo, WM_CHAR, L'x', 0);
        // The x lands on a line of its own after the log, so the last line is expected to be just
        // "x".
        typedAfterTheRun = memoLines(shown).back();
        ::PostMessageW(close, BM_CLICK, 0, 0);
    });
    ui::TfrmProcessing runWindow;
    runWindow.RootPath = root;
    runWindow.SourceSubdirectoryList = {L"Alpha", L"Beta", L"Gamma"};
    runWindow.TemporaryFilePath = listFile;
    runWindow.RzLauncher = &launcher;
    runWindow.RunSystem = &system;
    runWindow.showModal(nullptr);
    ASSERT_TRUE(script.waitDone(1));  // the step ends after the window

    ASSERT_TRUE(mid.reached);
    EXPECT_TRUE(mid.answered) << "the window's thread is busy with the run";
    // The checks before the first folder's: the lines shown while the run waits.
    const std::vector<std::wstring> expected =
        testshared::ExpectedTwoOfThreeRunLog(tool, root, listFile, L"0 bytes in 0 files");
    // The log of a whole run begins with the same six lines, so its start serves as the expected
    // text for the held-up one.
    const std::vector<std::wstring> checks(expected.begin(), expected.begin() + 6);
    EXPECT_EQ(mid.lines, checks);
    EXPECT_TRUE(mid.stillOpen);
    EXPECT_FALSE(mid.closeEnabled);
    EXPECT_TRUE(mid.closeBoxGrayed);
    EXPECT_EQ(mid.linesAfterClosingAttempts, checks);

    // Taken before the x was typed. Being held up at Beta changes nothing in the outcome: two
    // folders listed, one skipped.
    EXPECT_EQ(testshared::WithDriveSpaceCut(finalLines), expected);
    EXPECT_EQ(typedAfterTheRun, L"x");
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], std::make_pair(tool, testshared::DefaultCopyParameters(listFile)));
    EXPECT_EQ(folder.read(L"list.tmp"), asciiBytes(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n"));
}

}  // namespace
