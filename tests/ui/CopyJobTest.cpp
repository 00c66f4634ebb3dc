// The copy job in-process: the copy options dialog, the run window and
// "Start Copy" joining them.
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "core/CopyRun.h"
#include "support/Drives.h"
#include "support/MainWindowFixture.h"
#include "shared/CopyRunLog.h"
#include "shared/Utf16LeBytes.h"
#include "support/RecordingLauncher.h"
#include "support/WindowIdle.h"
#include "support/WindowScript.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"
#include "win/CopyRunSystem.h"

using namespace uitest;
namespace Start = ui::StartIds;

namespace {

const std::wstring Key = win::SettingsKey;

// The bytes the list file holds for a text of plain ASCII, worked out here
// rather than through the program's own conversion; the temporary folders
// the tests use have ASCII names.
std::string asciiBytes(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text) {
        // ADD_FAILURE marks the test as failed but lets it run on, so a character cut short by the
        // cast below cannot slip into an expectation unnoticed.
        if (c >= 0x80) ADD_FAILURE() << "not ASCII: the expectation needs another form";
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

std::wstring comboItem(HWND combo, int index) {
    // For an index that does not exist the length is CB_ERR, which is negative; it is taken as 0,
    // so the buffer still has room for the terminating null.
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // The buffer is one longer than the text, and the reported length may exceed the real one, so
    // the string is cut at the first null: "Copy" is read into five characters and ends up with
    // four.
    text.resize(wcslen(text.c_str()));
    return text;
}

// What the options dialog shows at one moment.
struct OptionsView {
    std::wstring caption;
    std::vector<std::wstring> driveNames;
    std::wstring driveLetters;  // the letters the entries carry
    // Zero stands for no selection.
    wchar_t selectedDrive = 0;
    std::wstring operation, processing;
    bool closeChecked = false;
    bool copyEnabled = false;

    // Called from the script's thread: each message sent here is answered by the dialog's thread.
    // The view holds copies, so it can be checked after the dialog has gone.
    static OptionsView of(HWND dialog) {
        OptionsView view;
        view.caption = DialogWatcher::textOf(dialog);
        HWND drives = ::GetDlgItem(dialog, Start::TargetDrive);
        const auto count = static_cast<int>(::SendMessageW(drives, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            view.driveNames.push_back(comboItem(drives, i));
            // Each entry carries its drive letter as item data. Letters are added in list order,
            // so position i here belongs to driveNames[i].
            view.driveLetters += static_cast<wchar_t>(::SendMessageW(drives, CB_GETITEMDATA, i, 0));
        }
        const auto selected = static_cast<int>(::SendMessageW(drives, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives a negative value when nothing is selected, and the letter then stays
        // 0. With the letters "EF", a selection of 1 gives F.
        if (selected >= 0) view.selectedDrive = view.driveLetters[static_cast<std::size_t>(selected)];
        view.operation = DialogWatcher::textOf(::GetDlgItem(dialog, Start::Operation));
        view.processing = DialogWatcher::textOf(::GetDlgItem(dialog, Start::Processing));
        view.closeChecked = ::SendMessageW(::GetDlgItem(dialog, Start::CloseTeraCopy), BM_GETCHECK, 0, 0) == BST_CHECKED;
        view.copyEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, Start::Copy)) != FALSE;
        return view;
    }
};

// The click is only posted, so this returns before the dialog has acted on it. A step that depends
// on its effect calls WaitUntilHandled next.
void press(HWND dialog, int id) { ::PostMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool checked(HWND dialog, int id) { return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// From the script's thread: until no message box of this process shows any
// more, for at most five seconds; whether it came to that.
bool noMessageBoxShowing() {
    // #32770 is the window class Windows gives its dialog boxes, message boxes among them.
    return testshared::WaitUntil([] { return !WindowScript::find(L"#32770"); });
}

// Sent, not posted, because the text pointer has to stay valid until the control has copied it. On
// a combo box this changes the edit field and selects no entry, as typing does.
void typeInto(HWND dialog, int id, const std::wstring& text) {
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The six values the dialog stores, as text for easy comparison; "-" when absent.
std::vector<std::wstring> storedChoices() {
    auto text = [](const wchar_t* name) { return win::ReadRegString(HKEY_CURRENT_USER, Key, name, L"-"); };
    auto number = [](const wchar_t* name) {
        // The default of 99 marks an absent number; -1 would not do, as the tests store it as a
        // value.
        const int value = win::ReadRegInteger(HKEY_CURRENT_USER, Key, name, 99);
        return value == 99 ? std::wstring(L"-") : std::to_wstring(value);
    };
    using namespace win::SettingName;
    // Expected lists follow this order: drive, operation text and index, processing text and
    // index, close flag. {"E", "Copy", "0", "/OverwriteOlder", "2", "0"} thus means Copy with the
    // third processing choice and the box not ticked.
    return {text(TargetDrive), text(OperationStr), number(OperationIdx),
            text(ProcessingStr), number(ProcessingIdx), number(CloseTeraCopy)};
}

// Writes the two indexes but not the texts that go with them, so OperationStr and ProcessingStr
// keep whatever they held, or stay absent after ClearSettings.
void storeChoices(const std::wstring& drive, int operation, int processing, bool close) {
    using namespace win::SettingName;
    win::WriteRegString(HKEY_CURRENT_USER, Key, TargetDrive, drive);
    win::WriteRegInteger(HKEY_CURRENT_USER, Key, OperationIdx, operation);
    win::WriteRegInteger(HKEY_CURRENT_USER, Key, ProcessingIdx, processing);
    win::WriteRegBool(HKEY_CURRENT_USER, Key, CloseTeraCopy, close);
}

class CopyOptionsTest : public MainWindowTest {
protected:
    // Shows the dialog on this thread; the script acts on it from another.
    int showOptions() {
        // A new dialog object for every showing, so nothing carries over from the one before
        // except the stored settings.
        ui::TfrmStart dialog;
        return dialog.showModal(nullptr);
    }
    WindowScript script;
};

TEST_F(CopyOptionsTest, FreshSettingsShowTheLayoutsChoicesAndStoreThemOnCopy) {
    struct Case {
        const wchar_t* currentDirectory;  // nullptr: the test's own (not an external drive)
        wchar_t expectedDrive;
    };
    // With no stored drive, the drive of the current directory is chosen if it is in the list;
    // otherwise the first entry is, here E.
    const Case cases[] = {{nullptr, L'E'}, {L"F:\\", L'F'}};
    wchar_t ownDirectory[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, ownDirectory);
    // The script counts its finished steps over the whole test, so each case waits for one more
    // than the last.
    int shown = 0;
    for (const Case& c : cases) {
        // The case before ended with Copy and stored its choices, which would otherwise be
        // restored here.
        ClearSettings();
        if (c.currentDirectory) {
            ASSERT_TRUE(::SetCurrentDirectoryW(c.currentDirectory));
        }
        OptionsView view;
        // The step has to be queued before showOptions, which does not return until something has
        // closed the dialog.
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            view = OptionsView::of(dialog);
            press(dialog, Start::Copy);
        });
        const int result = showOptions();
        ::SetCurrentDirectoryW(ownDirectory);
        ASSERT_TRUE(script.waitDone(++shown));  // the step may still be running when the dialog has gone

        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(view.caption, L"Copy Source Directories");
        EXPECT_EQ(view.driveLetters, L"EF");
        for (const std::wstring& name : view.driveNames) {
            EXPECT_FALSE(name.empty());
            EXPECT_NE(name.front(), L' ');
            EXPECT_NE(name.back(), L' ');
        }
        EXPECT_EQ(view.selectedDrive, c.expectedDrive);
        EXPECT_EQ(view.operation, L"Copy");
        EXPECT_EQ(view.processing, L"Overwrite Older");
        EXPECT_FALSE(view.closeChecked);
        EXPECT_TRUE(view.copyEnabled);
        // The processing choice is stored as the switch for the copy tool, not as the caption
        // shown: "Overwrite Older" becomes /OverwriteOlder, with index 2.
        EXPECT_EQ(storedChoices(), (std::vector<std::wstring>{std::wstring(1, c.expectedDrive), L"Copy", L"0",
                                                              L"/OverwriteOlder", L"2", L"0"}));
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(CopyOptionsTest, StoredChoicesAreRestoredAndUnusableDrivesIgnored) {
    struct Case {
        const wchar_t* drive;
        int operation, processing;
        bool close;
        wchar_t shownDrive;
        const wchar_t* shownOperation;
        const wchar_t* shownProcessing;
    };
    // Only the first letter of a stored drive counts, in either case, so f and Fxyz both select F.
    // An index of -1 falls back to the layout's choice, which is Copy for the operation and
    // Overwrite Older for the processing.
    const Case cases[] = {
        {L"f", 1, 5, true, L'F', L"Move", L"Rename Destination"},
        {L"Fxyz", 2, 0, false, L'F', L"Test", L"Skip All"},
        {L"Q", -1, -1, false, L'E', L"Copy", L"Overwrite Older"},         // no such drive
        {L"C", 0, 3, false, L'E', L"Copy", L"Overwrite Different Size"},  // a fixed disk is not listed
        {L"", -1, 1, true, L'E', L"Copy", L"Overwrite All"},
    };
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.drive)));
        // All four values are written anew for each case, and Cancel changes none of them, so the
        // settings need no clearing in between.
        storeChoices(c.drive, c.operation, c.processing, c.close);
        OptionsView view;
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            view = OptionsView::of(dialog);
            press(dialog, Start::Cancel);
        });
        EXPECT_EQ(showOptions(), IDCANCEL);
        ASSERT_TRUE(script.waitDone(++shown));
        EXPECT_EQ(view.selectedDrive, c.shownDrive);
        EXPECT_EQ(view.operation, c.shownOperation);
        EXPECT_EQ(view.processing, c.shownProcessing);
        EXPECT_EQ(view.closeChecked, c.close);
    }
}

TEST_F(CopyOptionsTest, CancelAfterChangingEverythingWritesNothing) {
    int shown = 0;
    // Without stored values a cancel must not create any; with stored values it must not alter
    // them. The two need separate passes.
    for (bool stored : {false, true}) {
        ClearSettings();
        if (stored) {
            storeChoices(L"E", 0, 2, false);
            // storeChoices leaves the operation's text out, so it is added here to have a text
            // that a wrong write would change.
            win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::OperationStr, L"Copy");
        }
        const auto before = storedChoices();
        bool closeCheckedBeforeEsc = false;
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            ::SendMessageW(::GetDlgItem(dialog, Start::TargetDrive), CB_SETCURSEL, 1, 0);
            ::SendMessageW(::GetDlgItem(dialog, Start::Operation), CB_SETCURSEL, 2, 0);
            typeInto(dialog, Start::Processing, L"/Typed");
            press(dialog, Start::CloseTeraCopy);
            WaitUntilHandled(dialog);  // the click has landed before Esc comes
            // Read before the dialog goes, as proof that the changes took hold; without it,
            // unchanged settings could simply mean that nothing had been changed.
            closeCheckedBeforeEsc = checked(dialog, Start::CloseTeraCopy);
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // Esc
        });
        EXPECT_EQ(showOptions(), IDCANCEL);
        ASSERT_TRUE(script.waitDone(++shown));
        EXPECT_TRUE(closeCheckedBeforeEsc) << "the box was to be changed before the cancel";
        EXPECT_EQ(storedChoices(), before);
    }
}

TEST_F(CopyOptionsTest, TypedTextsAreStoredByCaptionOrAsTyped) {
    struct Case {
        const wchar_t* operationText;
        const wchar_t* processingText;
        const wchar_t* operationValue;
        const wchar_t* processingValue;
    };
    // A text that matches a caption in any case is stored in its proper form: "move" as Move,
    // "overwrite all" as /OverwriteAll. Any other text is stored exactly as typed, down to the
    // space at the end of "Rename copied ".
    const Case cases[] = {
        {L"move", L"overwrite all", L"Move", L"/OverwriteAll"},
        {L"Copy", L"/OverwriteAll /Extra", L"Copy", L"/OverwriteAll /Extra"},
        {L"Sync", L"Rename copied ", L"Sync", L"Rename copied "},
    };
    for (const Case& c : cases) {
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            typeInto(dialog, Start::Operation, c.operationText);
            typeInto(dialog, Start::Processing, c.processingText);
            press(dialog, Start::Copy);
        });
        EXPECT_EQ(showOptions(), IDOK);
        EXPECT_EQ(win::ReadRegString(HKEY_CURRENT_USER, Key, win::SettingName::OperationStr, L"-"), c.operationValue);
        EXPECT_EQ(win::ReadRegString(HKEY_CURRENT_USER, Key, win::SettingName::ProcessingStr, L"-"),
                  c.processingValue);
    }
}

TEST_F(CopyOptionsTest, ConfirmingWithoutASelectedDriveKeepsTheStoredOne) {
    // No drive Q is present, so the dialog selects another one by itself; the step below has to
    // clear that selection to reach the case tested here.
    storeChoices(L"Q", -1, -1, false);
    script.then(ui::StartWindowClassName, [](HWND dialog) {
        ::SendMessageW(::GetDlgItem(dialog, Start::TargetDrive), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        press(dialog, Start::CloseTeraCopy);
        WaitUntilHandled(dialog);  // the click has landed before the confirmation comes
        press(dialog, Start::Copy);
    });
    EXPECT_EQ(showOptions(), IDOK);
    // The stored Q survives because there was no drive to replace it with. The rest is stored as
    // shown: the indexes of -1 have become 0 and 2, and the click on the box has made the close
    // flag 1.
    EXPECT_EQ(storedChoices(), (std::vector<std::wstring>{L"Q", L"Copy", L"0", L"/OverwriteOlder", L"2", L"1"}));
}

TEST_F(CopyOptionsTest, DrivesComingAndGoingSwitchCopyOnAndOffWithoutAMessage) {
    RemovedDrive e(L'E'), f(L'F');
    ASSERT_TRUE(e.removed() && f.removed()) << "the mount manager did not take the drives away";
    // One view for each moment: no drives, E there, E gone again, F there.
    std::vector<OptionsView> views;
    bool boxGone = false;
    // The answer is set up before the dialog opens, since the box appears while the dialog is
    // being activated and blocks it until it is answered.
    dialogs.thenClick(IDOK);  // the information box
    script.then(ui::StartWindowClassName, [&](HWND dialog) {
        // The box comes over the dialog as it activates: the dialog is looked
        // at once the box has been answered and gone, and its thread is back.
        boxGone = dialogs.waitForAnswers() && noMessageBoxShowing() && WaitUntilHandled(dialog);
        views.push_back(OptionsView::of(dialog));
        // The drive has to be back before its arrival is announced, so that a dialog that reads
        // the drives again on the message finds it. Taking a drive away follows the same order.
        e.putBack();
        AnnounceVolume(dialog, L'E', true);
        views.push_back(OptionsView::of(dialog));
        e.takeAway();
        AnnounceVolume(dialog, L'E', false);
        views.push_back(OptionsView::of(dialog));
        f.putBack();
        AnnounceVolume(dialog, L'F', true);
        views.push_back(OptionsView::of(dialog));
        press(dialog, Start::Cancel);
    });
    EXPECT_EQ(showOptions(), IDCANCEL);
    ASSERT_TRUE(script.waitDone(1));  // the step ends after the dialog
    e.putBack();
    f.putBack();
    EXPECT_TRUE(boxGone);
    // The checks below index all four views, so a smaller number must end the test here.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_FALSE(views[0].copyEnabled);
    EXPECT_EQ(views[0].driveLetters, L"");
    EXPECT_TRUE(views[1].copyEnabled);
    EXPECT_EQ(views[1].selectedDrive, L'E');
    EXPECT_FALSE(views[2].copyEnabled);
    EXPECT_EQ(views[2].selectedDrive, 0);
    EXPECT_TRUE(views[3].copyEnabled);
    EXPECT_EQ(views[3].driveLetters, L"F");
    // Just one message: it comes when the dialog opens without drives. Losing E later only
    // switches Copy off.
    EXPECT_EQ(dialogs.seenTexts(), (std::vector<std::wstring>{L"Unable to copy, no external drives available"}));
}

// ---------------------------------------------------------------------------
// The run window

std::vector<std::wstring> memoLines(HWND window) {
    return testshared::SplitLogLines(DialogWatcher::textOf(::GetDlgItem(window, ui::ProcessingIds::Output)));
}

// A copy of what the run window showed, taken by the script just before it closes the window, so
// that the tests can check it afterwards.
struct RunView {
    std::vector<std::wstring> lines;
    std::wstring caption;
    bool closeEnabled = false;
    bool closeVisible = false;
    RECT frame{};
};

class CopyRunWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The list file starts with old text, which lets a test tell a file written anew from one
        // never touched.
        listFile = folder.write(L"list.tmp", "from an earlier run\r\n");
        // An empty file is enough, as the run only checks that the tool exists; the launcher
        // records the start instead of carrying it out.
        tool = folder.write(L"tool.exe", "");
        // Only the drive and the tool are stored. The other choices stay absent, so the run uses
        // its defaults, which DefaultCopyParameters stands for.
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::TargetDrive, L"E");
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, tool);
        root = folder.folder(L"root");
    }
    RunView run(std::vector<std::wstring> sources) {
        RunView view;
        // Taken before the step is queued, so the wait at the end is for this step, whatever
        // number of steps ran before.
        const int steps = script.done() + 1;
        script.then(ui::ProcessingWindowClassName, [&](HWND shown) {
            HWND close = ::GetDlgItem(shown, ui::ProcessingIds::Close);
            // Close becomes enabled when the run has ended, so the lines read after this are the
            // whole log. If the wait runs out, closeEnabled below stays false and shows it.
            testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(2000));
            view.lines = memoLines(shown);
            view.caption = DialogWatcher::textOf(shown);
            view.closeEnabled = ::IsWindowEnabled(close) != FALSE;
            view.closeVisible = ::IsWindowVisible(close) != FALSE;
            ::GetWindowRect(shown, &view.frame);
            ::PostMessageW(close, BM_CLICK, 0, 0);
        });
        ui::TfrmProcessing runWindow;
        runWindow.RootPath = root;
        runWindow.SourceSubdirectoryList = std::move(sources);
        runWindow.TemporaryFilePath = listFile;
        runWindow.RzLauncher = &launcher;
        runWindow.showModal(nullptr);
        // The step posts the closing click as its last act and may still be finishing when
        // showModal returns. It writes to `view` by reference, so `view` must not be handed back
        // before it has ended.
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
    // Beta has no folder on disk, so it is skipped. The names are out of alphabetical order to
    // show that the list file keeps the order given.
    const RunView view = run({L"Gamma", L"Beta", L"Alpha"});
    const std::wstring parameters = testshared::DefaultCopyParameters(listFile);
    EXPECT_EQ(testshared::WithDriveSpaceCut(view.lines),
              testshared::ExpectedTwoOfThreeRunLog(tool, root, listFile, L"0 bytes in 0 files"));
    // One full path per line, each ended by CR LF, the last one too. The old text is gone, so the
    // file was replaced and not added to.
    EXPECT_EQ(folder.read(L"list.tmp"), asciiBytes(root + L"\\Gamma\r\n" + root + L"\\Alpha\r\n"));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], std::make_pair(tool, parameters));
    EXPECT_EQ(view.caption, L"Copying...");
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_TRUE(view.closeVisible);
    // Only a lower bound, as the frame may be larger than 640 by 480.
    EXPECT_GE(view.frame.right - view.frame.left, 640);
    EXPECT_GE(view.frame.bottom - view.frame.top, 480);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(CopyRunWindowTest, ForbiddenCharacterEndsTheRunInTheErrorBox) {
    folder.folder(L"root\\Alpha");
    // Windows allows no | in a name. The valid name before it shows what has already been written
    // when the run breaks off, and the one after it that nothing more follows.
    const RunView view = run({L"Alpha", L"Be|ta", L"Alpha"});
    EXPECT_EQ(view.lines.back(), L"Creating temporary file: " + listFile);
    EXPECT_TRUE(view.closeEnabled);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, L"Veltrane");
    EXPECT_EQ(dialogs.seen()[0].text, L"Invalid characters in path\n[Be|ta].");
    // Alpha stands there once: the entry written before the error stays, and the third name was
    // never reached.
    EXPECT_EQ(folder.read(L"list.tmp"), asciiBytes(root + L"\\Alpha\r\n"));
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(CopyRunWindowTest, FailedChecksLeaveTheListFileAlone) {
    // Removes the drive and the tool that SetUp stored, so both checks fail in the same run.
    ClearSettings();
    win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, folder.file(L"none.exe"));
    const RunView view = run({L"Alpha"});
    // The first error does not end the checks: the second is logged too, followed by the root path
    // and the number of folders.
    EXPECT_EQ(view.lines, (std::vector<std::wstring>{L"Validating process configuration",
                                                     L"Error: Missing target drive assignment.",
                                                     L"Error: TeraCpy executable does not exist",
                                                     L"Root Path: " + root, L"Source diretcories: 1"}));
    EXPECT_TRUE(view.closeEnabled);
    // The old text is still there, so the run never opened the list file for writing.
    EXPECT_EQ(folder.read(L"list.tmp"), "from an earlier run\r\n");
    EXPECT_TRUE(launcher.launches.empty());
}

// The file as the copy tool is to read it: FF FE, then the text in UTF-16LE.
std::string Utf16LeFile(const std::wstring& text) {
    // A wchar_t on Windows is one UTF-16 unit, so copying the characters one by one into a
    // u16string loses nothing.
    return std::string("\xFF\xFE", 2) + testshared::Utf16LeBytes(std::u16string(text.begin(), text.end()));
}

TEST_F(CopyRunWindowTest, PathTheCodePageLacksIsListedWithEveryOtherInAUnicodeListFile) {
    // The literal is split because a hex escape takes in every hex digit that follows: the c of
    // "cia" would otherwise become part of the character's number.
    const std::wstring polish =
        L"Zdj\x0119"
        L"cia";
    ASSERT_FALSE(win::AnsiCodePage().canRepresent(polish)) << "the test needs a code page that lacks this letter";
    folder.folder(L"root\\Alpha");
    folder.folder(L"root\\" + polish);
    // The code page could hold Alpha by itself. It is there to show that a single path beyond the
    // code page changes the encoding of the whole file.
    const RunView view = run({L"Alpha", polish});
    ASSERT_GE(view.lines.size(), 10u);
    // The first six lines are the checks made before any folder, so the counts and the note on the
    // encoding are at positions 6 to 8.
    EXPECT_EQ(std::vector<std::wstring>(view.lines.begin() + 6, view.lines.begin() + 9),
              (std::vector<std::wstring>{L"Folders to copy: 2", L"Folders skipped: 0",
                                         L"List file written as Unicode (UTF-16)"}));
    EXPECT_EQ(folder.read(L"list.tmp"), Utf16LeFile(root + L"\\Alpha\r\n" + root + L"\\" + polish + L"\r\n"));
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// The machine's file system, except that the run stops before one folder
// until the test lets it go on.
class HeldUpSystem final : public core::CopyRunSystem {
public:
    explicit HeldUpSystem(std::wstring holdAt) : holdAt_(std::move(holdAt)) {}
    // Lets a waiting run go on even when the test never came to call release().
    ~HeldUpSystem() override { release(); }

    std::uint32_t logicalDrives() const override { return real_.logicalDrives(); }
    bool fileExists(const std::wstring& path) const override { return real_.fileExists(path); }
    bool directoryExists(const std::wstring& path) const override {
        // An exact comparison, so the test must spell the path just as the run puts it together:
        // the root, a backslash and the folder's name.
        if (path == holdAt_) {
            std::unique_lock lock(mutex_);
            reached_ = true;
            changed_.notify_all();
            // Waiting gives up the mutex, so release() can take it from the other thread. The
            // condition covers a release that came first as well as a wake-up without cause, and
            // once released_ is set, later calls pass straight through.
            changed_.wait(lock, [this] { return released_; });
        }
        return real_.directoryExists(path);
    }
    const core::CodePage& listFileCodePage() const override { return real_.listFileCodePage(); }
    std::unique_ptr<core::ListFileWriter> createListFile(const std::wstring& path) override {
        return real_.createListFile(path);
    }

    // For the script's thread; false when the run has not come to the folder within ten seconds,
    // so a run that never gets there fails the test and does not hang it.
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
    // Mutable, like the condition and reached_, because directoryExists is const and still has to
    // lock and signal.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool reached_ = false;
    bool released_ = false;
};

// Sent from the script's thread: answered within the time only while the
// window's own thread keeps handling messages.
bool answers(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // SendMessageTimeoutW gives 0 when the time runs out, which is all that matters here; the
    // message's own result is dropped.
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 2000, &result) != 0;
}

TEST_F(CopyRunWindowTest, AnswersAndShowsTheLinesSoFarWhileTheRunGoesOnButCannotBeClosed) {
    folder.folder(L"root\\Alpha");
    folder.folder(L"root\\Gamma");
    // Beta is the second of three folders, so the run is caught in the middle with work still to
    // come. Declared before the run window, the system also outlives it.
    HeldUpSystem system(root + L"\\Beta");
    // The starting values are the opposite of what is expected, so a step that never filled them
    // in cannot pass the checks.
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
        // A thread that did not answer once would block the plain SendMessageW calls below, so the
        // look inside is left out and the test goes on to the release.
        if (mid.answered) {
            // The run may have reached Beta before the window has shown its latest lines, so they
            // get up to a second to appear.
            testshared::WaitUntil([&] { return memoLines(shown).size() >= 6; }, std::chrono::milliseconds(1000));
            mid.lines = memoLines(shown);
            // Every way to close, and typing into the log: none may take effect.
            answers(shown, WM_CLOSE);
            answers(shown, WM_COMMAND, IDCANCEL);
            answers(close, BM_CLICK);
            answers(memo, WM_CHAR, L'x');
            mid.stillOpen = ::IsWindowVisible(shown) != FALSE;
            mid.closeEnabled = ::IsWindowEnabled(close) != FALSE;
            mid.closeBoxGrayed = (::GetMenuState(::GetSystemMenu(shown, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
            mid.linesAfterClosingAttempts = memoLines(shown);
        }
        // Done whether or not the run was reached: a run left waiting would never enable Close,
        // and the window would stay open.
        system.release();
        testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(2000));
        finalLines = memoLines(shown);
        // An ordinary text box again once the run has ended.
        ::SendMessageW(memo, WM_CHAR, L'x', 0);
        // The typed x has to be the whole last line: it lands at the end of the log, after its
        // final line break.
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

    // Unless the run stopped at Beta, the values taken in the middle of it mean nothing, so this
    // is checked first.
    ASSERT_TRUE(mid.reached);
    EXPECT_TRUE(mid.answered) << "the window's thread is busy with the run";
    // The checks before the first folder's: the lines shown while the run waits.
    const std::vector<std::wstring> expected =
        testshared::ExpectedTwoOfThreeRunLog(tool, root, listFile, L"0 bytes in 0 files");
    // The lines in the middle of the run are the first six of the complete log, the same six the
    // finished run begins with.
    const std::vector<std::wstring> checks(expected.begin(), expected.begin() + 6);
    EXPECT_EQ(mid.lines, checks);
    EXPECT_TRUE(mid.stillOpen);
    EXPECT_FALSE(mid.closeEnabled);
    EXPECT_TRUE(mid.closeBoxGrayed);
    EXPECT_EQ(mid.linesAfterClosingAttempts, checks);

    EXPECT_EQ(testshared::WithDriveSpaceCut(finalLines), expected);
    EXPECT_EQ(typedAfterTheRun, L"x");
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0], std::make_pair(tool, testshared::DefaultCopyParameters(listFile)));
    EXPECT_EQ(folder.read(L"list.tmp"), asciiBytes(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n"));
}

}  // namespace

// ---------------------------------------------------------------------------
// "Start Copy": both windows in turn, the stand-in copy tool at the end

namespace {

std::wstring copyToolPath() {
    std::wstring path = L"Z:" + std::filesystem::path(KESTOMAR_COPYTOOL_PATH).wstring();
    // Turns a path with forward slashes into one with a drive letter, as the settings hold it:
    // /out/tool.exe becomes Z:\out\tool.exe.
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// A file that does not exist reads as an empty string, so a test can poll for a file still to be
// written. Binary mode keeps each CR LF as it is.
std::string readBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartCopyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        records = folder.folder(L"records");
        ::SetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", records.c_str());
        root = folder.folder(L"root");
        folder.folder(L"root\\Alpha");
        folder.write(L"root\\Alpha\\a.txt", "alpha");
        folder.folder(L"root\\Gamma");
        // The project file is written as bytes in the ANSI code page, so the root path has to be
        // converted before it is joined in.
        const std::string ansiRoot = win::AnsiCodePage().toAnsi(root);
        project = folder.write(L"job.vlpj", "[Root]\r\nRootDirectory=" + ansiRoot +
                                                "\r\n[Source]\r\nsource0=Gamma\r\nsource1=Beta\r\nsource2=Alpha\r\n");
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, copyToolPath());
        // Copy, Overwrite All and the ticked box: these give the /OverwriteAll /Close the first
        // test expects in the parameters.
        storeChoices(L"E", 0, 1, true);
    }
    void TearDown() override {
        ::SetEnvironmentVariableW(L"KESTOMAR_COPYTOOL_LOG", nullptr);
        // With an error code, remove_all does not throw, for instance when a folder is in use. The
        // copies lie on E:, outside the temporary folder, and would otherwise meet the next test.
        std::error_code ignored;
        std::filesystem::remove_all(L"E:\\Alpha", ignored);
        std::filesystem::remove_all(L"E:\\Gamma", ignored);
        MainWindowTest::TearDown();
    }

    TempFolder folder;
    std::wstring records, root, project;
    WindowScript script;
};

TEST_F(StartCopyTest, OfferToSaveThenOptionsThenTheRunWhichStartsTheTool) {
    open();
    window->OpenProject(project);
    // The text is the root the project already has; setting it still counts as an edit, so the
    // offer to save appears while the run's folders stay the same.
    setText(ui::MainIds::RootPath, root);  // an edit: the save offer comes first (answered No)
    bool openDuringOptions = false, openDuringRun = false;
    std::vector<std::wstring> lines;
    script.then(ui::StartWindowClassName, [&](HWND dialog) {
        openDuringOptions = session().CopyDialogOpen;
        press(dialog, Start::Copy);
    });
    // The steps run in the order they were queued, so this one waits for the run window, which
    // opens after the options were confirmed.
    script.then(ui::ProcessingWindowClassName, [&](HWND run) {
        HWND close = ::GetDlgItem(run, ui::ProcessingIds::Close);
        testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(2000));
        openDuringRun = session().CopyDialogOpen;
        lines = memoLines(run);
        ::PostMessageW(close, BM_CLICK, 0, 0);
    });
    clickButton(ui::MainIds::StartCopy);  // returns when both windows have closed

    ASSERT_TRUE(script.waitDone(2));  // the last step may still be running
    EXPECT_EQ(script.done(), 2);
    EXPECT_TRUE(openDuringOptions);
    EXPECT_TRUE(openDuringRun);
    EXPECT_FALSE(session().CopyDialogOpen);
    // Exactly one message box in the whole course, so neither the options nor the run raised an
    // error.
    EXPECT_EQ(dialogs.seenTexts().size(), 1u);  // the save offer
    const std::wstring parameters =
        L"Copy *\"" + session().TemporaryFileName + L"\" \"E:\\\" /OverwriteAll /Close";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), L"TeraCopy command line parameters: " + parameters);
    // The list box shows the names sorted; the run gets them in that order.
    EXPECT_EQ(readBytes(session().TemporaryFileName),
              asciiBytes(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n"));

    const std::wstring result = records + L"\\0001-result.txt";
    // The tool is a process of its own and may still be copying when both windows have closed. Its
    // files are compared only once its result says "done".
    testshared::WaitUntil([&] { return readBytes(result).find("done") != std::string::npos; },
                          std::chrono::milliseconds(6000));
    EXPECT_EQ(readBytes(records + L"\\0001-command.txt"), core::EncodeUtf8(parameters));
    EXPECT_EQ(readBytes(records + L"\\0001-list.bin"), readBytes(session().TemporaryFileName));
    // If the copy is missing or differs, the failure message carries the tool's own result text.
    EXPECT_EQ(readBytes(L"E:\\Alpha\\a.txt"), "alpha") << readBytes(result);
    // Gamma is empty, so only the folder itself can show that it was copied.
    EXPECT_TRUE(win::DirectoryExists(L"E:\\Gamma"));
}

TEST_F(StartCopyTest, CancelInTheOptionsOpensNoRunAndStoresNothing) {
    open();
    window->OpenProject(project);
    const auto before = storedChoices();
    script.then(ui::StartWindowClassName, [&](HWND dialog) {
        // Changes one choice first, so that a cancel which stored something would be seen in the
        // comparison below.
        press(dialog, Start::CloseTeraCopy);
        WaitUntilHandled(dialog);  // the click has landed before the cancel comes
        press(dialog, Start::Cancel);
    });
    // Returns when the options have closed; a run window would have been
    // shown, and never closed, within it.
    clickButton(ui::MainIds::StartCopy);
    ASSERT_TRUE(script.waitDone(1));
    EXPECT_EQ(script.done(), 1);
    EXPECT_FALSE(session().CopyDialogOpen);
    EXPECT_EQ(WindowScript::find(ui::ProcessingWindowClassName), nullptr);
    EXPECT_EQ(storedChoices(), before);
    // Empty means that no list was written; a file that does not exist would read the same.
    EXPECT_EQ(readBytes(session().TemporaryFileName), "");
    EXPECT_FALSE(win::FileExists(records + L"\\0001-command.txt"));
}

}  // namespace
