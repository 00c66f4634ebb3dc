// The copy options dialog in-process: what it shows, restores and stores,
// and the drives coming and going while it is open.
#include "support/CopyJobSettings.h"
#include "support/Drives.h"
#include "support/MainWindowFixture.h"
#include "support/WindowScript.h"
#include "ui/startForm.h"

using namespace uitest;
namespace Start = ui::StartIds;

namespace {

// Asks the box for the item's length first, then fetches the text into a buffer of that size. Sent
// to the dialog's own thread, so the result is a copy that outlives the dialog.
std::wstring comboItem(HWND combo, int index) {
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_GETLBTEXTLEN answers CB_ERR (-1) for an index the box does not have; unclamped, the cast
    // would turn it into an enormous size. The extra character is room for the terminator
    // CB_GETLBTEXT writes.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // The length reported may exceed the real one, so the text is cut at its first null, which
    // also drops the terminator.
    text.resize(wcslen(text.c_str()));
    return text;
}

// What the options dialog shows at one moment.
struct OptionsView {
    std::wstring caption;
    std::vector<std::wstring> driveNames;
    // Runs parallel to driveNames: letter i belongs to name i.
    std::wstring driveLetters;  // the letters the entries carry
    // Stays 0 when the box has no selection.
    wchar_t selectedDrive = 0;
    std::wstring operation, processing;
    bool closeChecked = false;
    bool copyEnabled = false;

    // Reads everything through window messages, so it must run while the dialog still exists,
    // before the step presses a button that closes it.
    static OptionsView of(HWND dialog) {
        OptionsView view;
        view.caption = DialogWatcher::textOf(dialog);
        HWND drives = ::GetDlgItem(dialog, Start::TargetDrive);
        const auto count = static_cast<int>(::SendMessageW(drives, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            view.driveNames.push_back(comboItem(drives, i));
            // The letter is taken from the entry's item data and not parsed from its name, so the
            // wording of the name does not matter.
            view.driveLetters += static_cast<wchar_t>(::SendMessageW(drives, CB_GETITEMDATA, i, 0));
        }
        const auto selected = static_cast<int>(::SendMessageW(drives, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL gives CB_ERR (-1) without a selection, which must not be used as an index.
        // With the letters "EF", index 1 gives F.
        if (selected >= 0) view.selectedDrive = view.driveLetters[static_cast<std::size_t>(selected)];
        view.operation = DialogWatcher::textOf(::GetDlgItem(dialog, Start::Operation));
        view.processing = DialogWatcher::textOf(::GetDlgItem(dialog, Start::Processing));
        view.closeChecked = ::SendMessageW(::GetDlgItem(dialog, Start::CloseTeraCopy), BM_GETCHECK, 0, 0) == BST_CHECKED;
        view.copyEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, Start::Copy)) != FALSE;
        return view;
    }
};

bool checked(HWND dialog, int id) { return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// From the script's thread: until no message box of this process shows any
// more, for at most five seconds; whether it came to that.
bool noMessageBoxShowing() {
    // #32770 is the class Windows gives its standard dialogs, message boxes among them.
    return testshared::WaitUntil([] { return !WindowScript::find(L"#32770"); });
}

void typeInto(HWND dialog, int id, const std::wstring& text) {
    ::SendMessageW(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

class CopyOptionsTest : public MainWindowTest {
protected:
    // Shows the dialog on this thread; the script acts on it from another.
    int showOptions() {
        ui::TfrmStart dialog;
        return dialog.showModal(nullptr);
    }
    // Steps hold the test's locals by reference, so waitDone comes before those are read or go out
    // of scope. Its argument is the number of steps finished so far, not an index.
    WindowScript script;
};

TEST_F(CopyOptionsTest, FreshSettingsShowTheLayoutsChoicesAndStoreThemOnCopy) {
    struct Case {
        const wchar_t* currentDirectory;  // nullptr: the test's own (not an external drive)
        wchar_t expectedDrive;
    };
    const Case cases[] = {{nullptr, L'E'}, {L"F:\\", L'F'}};
    wchar_t ownDirectory[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, ownDirectory);
    int shown = 0;
    for (const Case& c : cases) {
        // The round before stored its drive on Copy; left in place, that E would be restored and
        // hide the effect of the current directory.
        ClearSettings();
        if (c.currentDirectory) {
            ASSERT_TRUE(::SetCurrentDirectoryW(c.currentDirectory));
        }
        OptionsView view;
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            view = OptionsView::of(dialog);
            press(dialog, Start::Copy);
        });
        // The result is kept and the directory put back before an assertion can leave the test,
        // because the current directory belongs to the whole process.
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
        // In order: drive letter, operation text and index, processing switch and index, close
        // flag. The caption "Overwrite Older" is stored as its switch "/OverwriteOlder" with index
        // 2.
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
    // Only the first character of the stored drive counts, in either case: "f" and "Fxyz" both
    // select F. A letter not in the list falls back to E, and -1 for the two indexes shows the
    // same choices as fresh settings.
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
        storeChoices(c.drive, c.operation, c.processing, c.close);
        OptionsView view;
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            view = OptionsView::of(dialog);
            // Cancel stores nothing, so each round sees only what storeChoices wrote for it.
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
    for (bool stored : {false, true}) {
        ClearSettings();
        if (stored) {
            storeChoices(L"E", 0, 2, false);
            // storeChoices takes the operation only as a number; its text is set here, so a cancel
            // that wrote "Test" over it would show.
            win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::OperationStr, L"Copy");
        }
        // Taken after the round's settings are in place and before the dialog opens, so any
        // difference later comes from the dialog.
        const auto before = storedChoices();
        bool closeCheckedBeforeEsc = false;
        // Index 1 is drive F and index 2 is "Test", both different from what is stored.
        // CB_SETCURSEL sends the dialog no CBN_SELCHANGE.
        script.then(ui::StartWindowClassName, [&](HWND dialog) {
            ::SendMessageW(::GetDlgItem(dialog, Start::TargetDrive), CB_SETCURSEL, 1, 0);
            ::SendMessageW(::GetDlgItem(dialog, Start::Operation), CB_SETCURSEL, 2, 0);
            typeInto(dialog, Start::Processing, L"/Typed");
            press(dialog, Start::CloseTeraCopy);
            WaitUntilHandled(dialog);  // the click has landed before Esc comes
            // Without this proof the test would also pass if the click had been lost and nothing
            // had changed.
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
    // A text equal to a caption apart from case is stored as that choice: "move" becomes "Move",
    // "overwrite all" becomes "/OverwriteAll". Anything else is kept exactly, down to the trailing
    // space of "Rename copied ".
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
        // The "-" equals no expected value, so a value that was not stored cannot pass for one.
        EXPECT_EQ(win::ReadRegString(HKEY_CURRENT_USER, Key, win::SettingName::OperationStr, L"-"), c.operationValue);
        EXPECT_EQ(win::ReadRegString(HKEY_CURRENT_USER, Key, win::SettingName::ProcessingStr, L"-"),
                  c.processingValue);
    }
}

// Q is not a listed drive, so the dialog opens on E; the step then clears that selection, leaving
// no letter to store.
TEST_F(CopyOptionsTest, ConfirmingWithoutASelectedDriveKeepsTheStoredOne) {
    storeChoices(L"Q", -1, -1, false);
    script.then(ui::StartWindowClassName, [](HWND dialog) {
        ::SendMessageW(::GetDlgItem(dialog, Start::TargetDrive), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        press(dialog, Start::CloseTeraCopy);
        WaitUntilHandled(dialog);  // the click has landed before the confirmation comes
        press(dialog, Start::Copy);
    });
    EXPECT_EQ(showOptions(), IDOK);
    // Q survives while the close flag went from 0 to 1, which shows that the other choices were
    // stored and only the drive was left out.
    EXPECT_EQ(storedChoices(), (std::vector<std::wstring>{L"Q", L"Copy", L"0", L"/OverwriteOlder", L"2", L"1"}));
}

TEST_F(CopyOptionsTest, DrivesComingAndGoingSwitchCopyOnAndOffWithoutAMessage) {
    // Both drives must be gone before the dialog opens, otherwise Copy starts enabled and no
    // information box appears.
    RemovedDrive e(L'E'), f(L'F');
    ASSERT_TRUE(e.removed() && f.removed()) << "the mount manager did not take the drives away";
    std::vector<OptionsView> views;
    bool boxGone = false;
    // Queued before showOptions, since the box appears while that call is blocking this thread.
    dialogs.thenClick(IDOK);  // the information box
    script.then(ui::StartWindowClassName, [&](HWND dialog) {
        // The box comes over the dialog as it activates: the dialog is looked
        // at once the box has been answered and gone, and its thread is back.
        boxGone = dialogs.waitForAnswers() && noMessageBoxShowing() && WaitUntilHandled(dialog);
        views.push_back(OptionsView::of(dialog));
        // The drive changes first and is announced after, so that whatever the dialog looks up on
        // the message is already the new state.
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
    // The step has normally put F back already; this call covers a step that stopped earlier.
    f.putBack();
    EXPECT_TRUE(boxGone);
    // Stops the test here if a view is missing, as the lines below index all four: no drives, E,
    // none again, F.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_FALSE(views[0].copyEnabled);
    EXPECT_EQ(views[0].driveLetters, L"");
    EXPECT_TRUE(views[1].copyEnabled);
    EXPECT_EQ(views[1].selectedDrive, L'E');
    EXPECT_FALSE(views[2].copyEnabled);
    EXPECT_EQ(views[2].selectedDrive, 0);
    EXPECT_TRUE(views[3].copyEnabled);
    EXPECT_EQ(views[3].driveLetters, L"F");
    // The drives were gone twice, at the start and after E left again, yet only the first time
    // brought a box.
    EXPECT_EQ(dialogs.seenTexts(), (std::vector<std::wstring>{L"Unable to copy, no external drives available"}));
}

}  // namespace
