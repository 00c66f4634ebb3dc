// The main job from the outside: "Start Copy", the copy options, the run log,
// the list file and the stand-in copy tool doing the copying onto drive E:.
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "support/CopyJobScenario.h"

using namespace e2e;
namespace ids = ui::MainIds;
namespace start = ui::StartIds;

namespace {

std::wstring optional(const wchar_t* name) {
    const auto value = readValue(SettingsKey, name);
    if (!value) return L"-";
    return value->type == REG_DWORD ? std::to_wstring(value->dword()) : value->string();
}

// The six values the copy options store; "-" when absent.
std::vector<std::wstring> storedChoices() {
    return {optional(L"TargetDrive"), optional(L"OperationStr"), optional(L"OperationIdx"),
            optional(L"ProcessingStr"), optional(L"ProcessingIdx"), optional(L"CloseTeraCopy")};
}

TEST_F(CopyJob, TwoOfThreeFoldersLandOnTheRemovableDrive) {
    auto app = startWith({L"Alpha", L"Beta", L"Gamma"});
    HWND main = app.mainWindow();
    const auto log = runToTheEnd(openOptions(main));

    const std::wstring listFile = listFileOf(log);
    ASSERT_FALSE(listFile.empty());
    const std::wstring parameters = testshared::DefaultCopyParameters(listFile);
    EXPECT_EQ(testshared::WithDriveSpaceCut(log),
              testshared::ExpectedTwoOfThreeRunLog(CopyToolPath, root, listFile, L"10 bytes in 2 files"));
    const std::string listBytes = ansi(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n");
    EXPECT_EQ(readBytes(listFile), listBytes);

    const CopyToolRecord received = records.waitFor(1);
    EXPECT_EQ(received.parameters, narrow(parameters));
    EXPECT_EQ(received.listFile, listBytes);
    EXPECT_EQ(readBytes(L"E:\\Alpha\\a.txt"), "alpha") << received.result;
    EXPECT_EQ(readBytes(L"E:\\Gamma\\deep\\g.txt"), "gamma");
    CopyToolRecords::requireSummaries(1);  // /NoClose keeps the tool's summary open
    EXPECT_EQ(storedChoices(), (std::vector<std::wstring>{L"E", L"Copy", L"0", L"/OverwriteOlder", L"2", L"0"}));
}

// A list of names the ANSI code page holds, one beyond ASCII among them, is
// the same ANSI file as ever: spelt out here byte by byte in code page 1252.
TEST_F(CopyJob, PlainNamesGiveTheSameAnsiListFileAsEver) {
    ASSERT_EQ(::GetACP(), 1252u) << "the expected bytes below are code page 1252";
    const std::string asciiRoot = narrow(root);
    ASSERT_EQ(ansi(root), asciiRoot) << "the test needs a temp folder with an ASCII path";
    temp.writeFile(L"root\\Caf\xE9\\c.txt", "cafe");
    auto app = startWith({L"Alpha", L"Caf\xE9", L"Gamma"});
    const auto log = runToTheEnd(openOptions(app.mainWindow()));
    const std::string expected =
        asciiRoot + "\\Alpha\r\n" + asciiRoot + "\\Caf\xE9\r\n" + asciiRoot + "\\Gamma\r\n";
    EXPECT_EQ(readBytes(listFileOf(log)), expected);
    const CopyToolRecord received = records.waitFor(1);
    EXPECT_EQ(received.listFile, expected);
    EXPECT_EQ(received.paths, narrow(root + L"\\Alpha\r\n" + root + L"\\Caf\xE9\r\n" + root + L"\\Gamma\r\n"));
    EXPECT_EQ(readBytes(L"E:\\Caf\xE9\\c.txt"), "cafe") << received.result;
}

// Folders named in Greek and with an emoji beside plain ones: every one is
// listed, the list file turns UTF-16 and the tool gets each path exactly.
TEST_F(CopyJob, FoldersNamedBeyondTheCodePageAreListedAndLand) {
    temp.writeFile(L"root\\" + nameOf(Greek) + L"\\p.txt", "greek");
    temp.writeFile(L"root\\" + nameOf(Emoji) + L"\\e.txt", "emoji");
    // In the order the main window's sorted list gives them to the run.
    const std::vector<std::wstring> sources{L"Alpha", L"Gamma", nameOf(Emoji), nameOf(Greek)};
    auto app = startWith(sources, true);
    const auto log = runToTheEnd(openOptions(app.mainWindow()));

    ASSERT_GE(log.size(), 9u);
    const std::vector<std::wstring> counts(log.begin() + 6, log.begin() + 9);
    EXPECT_EQ(counts, (std::vector<std::wstring>{L"Folders to copy: 4", L"Folders skipped: 0",
                                                 L"List file written as Unicode (UTF-16)"}));
    std::wstring listed;
    for (const std::wstring& name : sources) listed += root + L"\\" + name + L"\r\n";
    const std::string bytes = readBytes(listFileOf(log));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const CopyToolRecord received = records.waitFor(1);
    EXPECT_EQ(received.listFile, bytes);
    EXPECT_EQ(received.paths, narrow(listed));
    EXPECT_EQ(readBytes(std::wstring(Greek) + L"\\p.txt"), "greek") << received.result;
    EXPECT_EQ(readBytes(std::wstring(Emoji) + L"\\e.txt"), "emoji");
    EXPECT_EQ(readBytes(L"E:\\Gamma\\deep\\g.txt"), "gamma");
}

TEST_F(CopyJob, FailedChecksAreAllReportedAndNothingIsWrittenOrStarted) {
    struct Case {
        const char* what;
        const wchar_t* storedDrive;  // nullptr: none; the dialog's selection is cleared
        bool toolThere;
        bool rootThere;
        std::vector<std::wstring> checkLines;  // after the first line, up to the count line
    };
    const std::wstring noDrive = L"Error: Missing target drive assignment.";
    const std::wstring goneDrive = L"Error: Target drive does not exist";
    const std::wstring driveOk = L"Target Drive: E:\\";
    const std::wstring noTool = L"Error: TeraCpy executable does not exist";
    const std::wstring toolOk = L"TeraCopy Executable: " + std::wstring(CopyToolPath);
    const std::wstring rootLine = L"Root Path: " + root;
    const std::wstring noRoot = L"Error: Path \"" + root + L"\" does not exist";
    const Case cases[] = {
        {"nothing stored, no tool", nullptr, false, true, {noDrive, noTool, rootLine}},
        {"stored drive gone", L"Q", true, true, {goneDrive, toolOk, rootLine}},
        {"root gone", L"E", true, false, {driveOk, toolOk, rootLine, noRoot}},
        {"everything wrong", L"Q", false, false, {goneDrive, noTool, rootLine, noRoot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deleteSettings();
        writeString(SettingsKey, L"ExecutablePath", CopyToolPath);
        auto app = startWith({L"Alpha"});
        HWND main = app.mainWindow();
        // Settings are read at the moment of use: the run sees these.
        if (c.storedDrive) writeString(SettingsKey, L"TargetDrive", c.storedDrive);
        if (!c.toolThere) writeString(SettingsKey, L"ExecutablePath", (temp / L"no\\TeraCopy.exe").wstring());
        if (!c.rootThere) std::filesystem::rename(root, root + L".away");
        HWND options = openOptions(main);
        if (!c.storedDrive || c.storedDrive[0] != L'E')
            ::SendMessageW(control(options, start::TargetDrive), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        auto log = runToTheEnd(options);

        std::vector<std::wstring> expected{L"Validating process configuration"};
        expected.insert(expected.end(), c.checkLines.begin(), c.checkLines.end());
        expected.push_back(L"Source diretcories: 1");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(optional(L"TargetDrive"), c.storedDrive ? c.storedDrive : L"-");
        EXPECT_EQ(records.count(), 0);
        if (!c.rootThere) std::filesystem::rename(root + L".away", root);
        closeWindow(main);
        app.waitForExit();
    }
}

TEST_F(CopyJob, AllSourcesMissingLeaveAnEmptyListAndStartNothing) {
    auto app = startWith({L"Nope", L"Neither"});
    HWND main = app.mainWindow();
    const auto log = runToTheEnd(openOptions(main));
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::wstring>(log.end() - 5, log.end()),
              (std::vector<std::wstring>{L"Warning: Path does not exist (" + root + L"\\Neither)",
                                         L"Warning: Path does not exist (" + root + L"\\Nope)",
                                         L"Folders to copy: 0", L"Folders skipped: 2",
                                         L"Error: Cancelling operation, no files to copy"}));
    EXPECT_TRUE(std::filesystem::exists(listFileOf(log)));
    EXPECT_EQ(readBytes(listFileOf(log)), "");
    // Nothing marks a launch that did not happen: a tool started by mistake is
    // given this long to leave its record (ends early when it does).
    waitFor([&] { return records.count() != 0; }, 300ms);
    EXPECT_EQ(records.count(), 0);
}

// A copy tool path naming a file the system cannot start: the log's last
// line is an error with the system's reason, after the line that launched.
TEST_F(CopyJob, AToolTheSystemCannotStartIsReportedWithItsReason) {
    const std::wstring notAProgram = temp.writeFile(L"tool\\TeraCopy.exe", "just some text\r\n").wstring();
    writeString(SettingsKey, L"ExecutablePath", notAProgram);
    auto app = startWith({L"Alpha"});
    const auto log = runToTheEnd(openOptions(app.mainWindow()));
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], L"Launching TeraCopy");
    const std::wstring prefix = L"Error: TeraCopy could not be started: ";
    const std::wstring last = log.back();
    EXPECT_TRUE(last.starts_with(prefix)) << narrow(last);
    EXPECT_GT(last.size(), prefix.size() + 3) << "the system's reason is missing: " << narrow(last);
    EXPECT_EQ(last.find(L"%1"), std::wstring::npos) << "an insert left in the reason: " << narrow(last);
    expectNoMessageBox(app);
}

// The options come from the settings before the dialog can take a click: a
// confirmation that arrives at once keeps the stored choices instead of
// storing the layout's defaults over them.
TEST_F(CopyJob, AConfirmingClickAsSoonAsTheOptionsExistStoresTheRestoredChoices) {
    writeString(SettingsKey, L"TargetDrive", L"E");
    writeString(SettingsKey, L"OperationStr", L"Test");
    writeDword(SettingsKey, L"OperationIdx", 2);
    writeString(SettingsKey, L"ProcessingStr", L"/RenameCopied");
    writeDword(SettingsKey, L"ProcessingIdx", 4);
    writeDword(SettingsKey, L"CloseTeraCopy", 1);
    auto app = startWith({L"Alpha"});
    click(control(app.mainWindow(), ids::StartCopy));

    // The window and its Copy button, as soon as they exist, shown or not.
    HWND options = nullptr;
    HWND copy = nullptr;
    const auto until = std::chrono::steady_clock::now() + DefaultTimeout;
    while (!copy && std::chrono::steady_clock::now() < until) {
        options = ::FindWindowW(ui::StartWindowClassName, nullptr);
        copy = options ? ::GetDlgItem(options, start::Copy) : nullptr;
        if (!copy) ::Sleep(0);
    }
    ASSERT_NE(copy, nullptr) << "the copy options never came";
    // Clicked until the dialog takes it: a click it refuses while it is not
    // ready yet is no failure, a click that stores the defaults is.
    require([&] {
        if (!::IsWindow(options)) return true;
        ::PostMessageW(copy, BM_CLICK, 0, 0);
        return waitFor([&] { return !::IsWindow(options); }, 200ms);
    },
            L"the copy options to take the click");

    EXPECT_EQ(storedChoices(), (std::vector<std::wstring>{L"E", L"Test", L"2", L"/RenameCopied", L"4", L"1"}));
    HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
    HWND close = control(run, ui::ProcessingIds::Close);
    require([&] { return isEnabled(close); }, L"Close enabled at the end of the run");
    click(close);
    waitUntilClosed(run);
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST_F(CopyJob, CancelInTheOptionsWritesNothing) {
    auto app = startWith({L"Alpha"});
    HWND main = app.mainWindow();
    const auto before = storedChoices();
    HWND options = openOptions(main);
    selectComboItem(control(options, start::TargetDrive), 1);
    selectComboItem(control(options, start::Operation), 2);
    setText(control(options, start::Processing), L"/Typed");
    click(control(options, start::CloseTeraCopy));
    require([&] { return isChecked(control(options, start::CloseTeraCopy)); }, L"the box checked");
    click(control(options, start::Cancel));
    waitUntilClosed(options);
    expectNoMessageBox(app);
    EXPECT_TRUE(topLevelWindows(app.pid(), ui::ProcessingWindowClassName).empty());
    EXPECT_EQ(storedChoices(), before);
    EXPECT_EQ(records.count(), 0);
}

TEST_F(CopyJob, ASecondRunStartsASecondToolWhileTheFirstStillWorks) {
    auto app = startWith({L"Alpha", L"Gamma"});
    HWND main = app.mainWindow();
    const auto first = runToTheEnd(openOptions(main));
    records.waitFor(1);
    CopyToolRecords::requireSummaries(1);  // the first tool has not ended

    temp.writeFile(L"root\\Alpha\\later.txt", "later");
    HWND options = openOptions(main);
    setText(control(options, start::Processing), L"overwrite all");
    const auto second = runToTheEnd(options);
    // The first tool may still read its list file: the second run writes one
    // of its own, and leaves the first's to that tool.
    EXPECT_NE(listFileOf(second), listFileOf(first));
    EXPECT_TRUE(std::filesystem::exists(listFileOf(first)));
    const CopyToolRecord received = records.waitFor(2);
    EXPECT_EQ(received.parameters, narrow(L"Copy *\"" + listFileOf(second) + L"\" \"E:\\\" /OverwriteAll /NoClose"));
    EXPECT_EQ(received.listFile, ansi(root + L"\\Alpha\r\n" + root + L"\\Gamma\r\n"));
    EXPECT_EQ(readBytes(L"E:\\Alpha\\later.txt"), "later");
    CopyToolRecords::requireSummaries(2);
}

}  // namespace
