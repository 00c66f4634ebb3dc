// The harness's own guarantees, checked against real system dialogs shown by
// boxmaker.exe: a helper that silently passes would hide every later fault.
#include "support/Scenario.h"

namespace e2e {
namespace {

using Harness = Scenario;

// The flags travel as a decimal string, so MB_YESNO | MB_ICONQUESTION (4 | 32) arrives as "36".
// The process ends with the id of the button that closed the box, which is how the tests learn
// what an answer really did.
AppProcess showBox(const std::wstring& caption, const std::wstring& text, UINT flags) {
    return AppProcess::launch({{L"box", caption, text, std::to_wstring(flags)}, {}, testExecutableFolder() / L"boxmaker.exe"});
}

// The outcome comes back two ways: exit code 1 after a choice and 2 after a cancel, with the
// chosen path written to resultFile.
AppProcess showFileDialog(const wchar_t* mode, const std::wstring& title, const std::filesystem::path& resultFile) {
    return AppProcess::launch({{mode, title, resultFile.wstring()}, {}, testExecutableFolder() / L"boxmaker.exe"});
}

TEST_F(Harness, ReadsCaptionTextAndButtonsOfAMessageBox) {
    // The quotes, backslash, space and umlaut also have to survive the trip through the child's
    // command line.
    auto app = showBox(L"Frage", L"Überschreiben \"C:\\a b\"?", MB_YESNO | MB_ICONQUESTION);
    const auto box = waitForMessageBox(app);
    EXPECT_EQ(box.caption, L"Frage");
    EXPECT_EQ(box.text, L"Überschreiben \"C:\\a b\"?");
    EXPECT_EQ(box.buttonIds(), (std::vector<int>{IDYES, IDNO}));
    answer(box, IDNO);
    EXPECT_EQ(app.waitForExit(), static_cast<DWORD>(IDNO));
}

struct Answer {
    UINT flags;
    // A plain function pointer, so the lambdas in the table must stay without captures.
    void (*give)(const MessageBoxInfo&);
    int expected;
    const char* how;
};
// No button has this id; it marks a case whose exit code is not compared.
constexpr int AnyAnswer = -1;

TEST_F(Harness, EachWayOfAnsweringCloseTheBoxWithTheExpectedResult) {
    const Answer cases[] = {
        {MB_YESNO, [](const MessageBoxInfo& b) { answer(b, IDYES); }, IDYES, "answer Yes"},
        {MB_YESNOCANCEL, [](const MessageBoxInfo& b) { answer(b, IDCANCEL); }, IDCANCEL, "answer Cancel"},
        {MB_OKCANCEL, [](const MessageBoxInfo& b) { pressEscape(b.hwnd); }, IDCANCEL, "Esc"},
        {MB_YESNO | MB_DEFBUTTON2, [](const MessageBoxInfo& b) { pressEnter(b.hwnd); }, IDNO, "Enter, default No"},
        {MB_OKCANCEL, [](const MessageBoxInfo& b) { pressEnter(b.hwnd); }, IDOK, "Enter, default OK"},
        // Windows answers IDOK here, Wine IDCANCEL; both close the box.
        {MB_OK, [](const MessageBoxInfo& b) { answer(b, IDCANCEL); }, AnyAnswer, "Esc on a lone OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto app = showBox(L"Box", L"Text", c.flags);
        c.give(waitForMessageBox(app));
        // Waited for even when the code is not compared, so that case still proves that the box
        // closed.
        const DWORD code = app.waitForExit();
        if (c.expected != AnyAnswer) {
            EXPECT_EQ(code, static_cast<DWORD>(c.expected));
        }
    }
}

TEST_F(Harness, AnswerRefusesAButtonTheBoxDoesNotHave) {
    auto app = showBox(L"Box", L"Text", MB_OK);
    const auto box = waitForMessageBox(app);
    EXPECT_THROW(answer(box, IDYES), HarnessError);
    // The refusal must leave the box open, not close it some other way.
    EXPECT_TRUE(::IsWindow(box.hwnd));
}

TEST_F(Harness, ExpectNoMessageBoxFailsWhileOneIsShowing) {
    auto app = showBox(L"Unerwartet", L"Text", MB_OK);
    // Without this wait the 100 ms below could run out before the box is up, and nothing would be
    // thrown.
    waitForMessageBox(app);
    EXPECT_THROW(expectNoMessageBox(app, 100ms), HarnessError);
}

TEST_F(Harness, WaitingForAWindowThatNeverComesFails) {
    auto app = showBox(L"Box", L"Text", MB_OK);
    // The box stays open and the process alive, so it is the time limit that has to raise the
    // error.
    EXPECT_THROW(app.waitForMainWindow(300ms), HarnessError);
    EXPECT_THROW(waitForFileDialog(app, 300ms), HarnessError);  // a message box is not a file dialog
}

TEST_F(Harness, ProgramThatEndsBeforeItsWindowFailsAtOnce) {
    auto app = AppProcess::launch({{L"too", L"few"}, {}, testExecutableFolder() / L"boxmaker.exe"});
    try {
        app.waitForMainWindow(5s);
        FAIL() << "no main window, yet no failure";
    } catch (const HarnessError& error) {
        // The exact text tells the early exit apart from a timeout, which would also be a
        // HarnessError.
        EXPECT_STREQ(error.what(), "Program ended with exit code 100 before showing its main window");
    }
}

TEST_F(Harness, DestructorEndsAProcessStillRunning) {
    HANDLE process = nullptr;
    {
        auto app = showBox(L"Box", L"Text", MB_OK);
        waitForMessageBox(app);
        // A second handle keeps the process object waitable after app has gone out of scope;
        // SYNCHRONIZE is all that the wait needs.
        ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), app.handle(), ::GetCurrentProcess(), &process,
                                      SYNCHRONIZE, FALSE, 0));
    }
    // With a timeout of zero the process must already have ended when the destructor returns; one
    // still ending would give WAIT_TIMEOUT.
    EXPECT_EQ(::WaitForSingleObject(process, 0), WAIT_OBJECT_0);
    ::CloseHandle(process);
}

TEST_F(Harness, ArgumentsArriveUnchangedThroughQuoting) {
    // The hard cases for quoting: an empty argument vanishes unless quoted, and a backslash before
    // a closing quote would escape it, as at the end of the share path with a space.
    const std::vector<std::wstring> arguments = {L"plain", L"", L"with space", L"C:\\dir\\", L"a\"b", L"\\\\server\\share\\x y\\", L"ä€"};
    int count = 0;
    wchar_t** parsed = ::CommandLineToArgvW(buildCommandLine(L"C:\\Program Files\\K\\Kestomar.exe", arguments).c_str(), &count);
    ASSERT_NE(parsed, nullptr);
    // Entry 0 is the program path, so seven arguments give a count of 8. The strings are copied
    // before the block that holds them is freed.
    std::vector<std::wstring> back(parsed + 1, parsed + count);
    ::LocalFree(parsed);
    EXPECT_EQ(back, arguments);
}

TEST_F(Harness, FileDialogTakesATypedPath) {
    const auto chosen = temp.writeFile(L"project one.vlpj", "x");
    auto app = showFileDialog(L"open", L"Projekt öffnen", temp / L"result.txt");
    const auto dialog = waitForFileDialog(app);
    EXPECT_EQ(dialog.title, L"Projekt öffnen");
    expectNoMessageBox(app, 0ms);  // a file dialog is not a message box
    choosePath(dialog, chosen.wstring());
    EXPECT_EQ(app.waitForExit(), 1u);
    EXPECT_EQ(temp.readFile(L"result.txt"), narrow(chosen.wstring()));
}

TEST_F(Harness, FileDialogWithAMissingFileShowsANestedBoxAndCanBeCancelled) {
    auto app = showFileDialog(L"open", L"Open", temp / L"result.txt");
    const auto dialog = waitForFileDialog(app);
    choosePath(dialog, (temp / L"missing.vlpj").wstring());
    // The box is looked for from the dialog, not the process, and has to be answered first because
    // it blocks the dialog that is cancelled next.
    answer(waitForMessageBox(dialog.hwnd), IDOK);
    cancel(dialog);
    EXPECT_EQ(app.waitForExit(), 2u);
}

TEST_F(Harness, FolderPickerTakesATypedFolder) {
    const auto folder = temp.makeFolder(L"Root dir");
    auto app = showFileDialog(L"folder", L"Select root", temp / L"result.txt");
    const auto dialog = waitForFileDialog(app);
    EXPECT_EQ(dialog.title, L"Select root");
    chooseFolder(dialog, folder.wstring());
    EXPECT_EQ(app.waitForExit(), 1u);
    EXPECT_EQ(temp.readFile(L"result.txt"), narrow(folder.wstring()));
}

TEST_F(Harness, RegistryValuesRoundTripWithTheirTypes) {
    writeString(MainFormStateKey, L"Sz", L"wert ä");
    writeString(MainFormStateKey, L"Expand", L"%TEMP%\\x", REG_EXPAND_SZ);
    // Four different bytes, so a wrong byte order would show.
    writeDword(SettingsKey, L"Number", 0x12345678);
    writeRaw(SettingsKey, L"WrongType", REG_BINARY, {1, 2, 3});

    EXPECT_EQ(readValue(MainFormStateKey, L"Sz")->string(), L"wert ä");
    EXPECT_EQ(readValue(MainFormStateKey, L"Expand")->type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(readValue(MainFormStateKey, L"Expand")->string(), L"%TEMP%\\x");  // not expanded
    EXPECT_EQ(readValue(SettingsKey, L"Number")->dword(), 0x12345678u);
    EXPECT_EQ(readValue(SettingsKey, L"WrongType")->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    // The stored type is checked on reading: three binary bytes are not turned into a number.
    EXPECT_THROW(readValue(SettingsKey, L"WrongType")->dword(), HarnessError);
    EXPECT_FALSE(readValue(SettingsKey, L"Absent").has_value());

    deleteSettings();
    EXPECT_FALSE(keyExists(SettingsKey));
    // Deleting again with the key already gone must be harmless, so tests can call it in any
    // state.
    EXPECT_NO_THROW(deleteSettings());
}

}  // namespace
}  // namespace e2e
