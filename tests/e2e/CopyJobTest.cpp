// The main job from the outside: "Start Copy", the copy options, the run log,
// the list file and the stand-in copy tool doing the copying onto drive E:.
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "shared/CopyRunLog.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"

using namespace e2e;
namespace ids = ui::MainIds;
namespace start = ui::StartIds;

namespace {

std::string ansi(const std::wstring& text) {
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                          nullptr);
    return bytes;
}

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

// Names no ANSI code page holds: Greek, and an emoji (two UTF-16 units).
const wchar_t* const Greek = L"E:\\\x03A6\x03C9\x03C4\x03BF\x03B3\x03C1\x03B1\x03C6\x03AF\x03B5\x03C2";
const wchar_t* const Emoji = L"E:\\Trip \xD83C\xDF04";
std::wstring nameOf(const wchar_t* onDrive) { return std::wstring(onDrive).substr(3); }

class CopyJob : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        installCopyTool();
        writeString(SettingsKey, L"ExecutablePath", CopyToolPath);
        root = temp.makeFolder(L"root").wstring();
        temp.writeFile(L"root\\Alpha\\a.txt", "alpha");
        temp.writeFile(L"root\\Gamma\\deep\\g.txt", "gamma");
        clearDrive();
    }
    void TearDown() override {
        endCopyTools();
        clearDrive();
        Scenario::TearDown();
    }
    static void clearDrive() {
        std::error_code ignored;
        for (const wchar_t* name : {L"E:\\Alpha", L"E:\\Gamma", L"E:\\Caf\xE9", Greek, Emoji})
            std::filesystem::remove_all(name, ignored);
    }

    // The project in ANSI, as the program saves it; or in UTF-8 with its
    // byte-order mark, for names no ANSI code page holds.
    AppProcess startWith(const std::vector<std::wstring>& sources, bool utf8 = false) {
        const auto encode = [utf8](const std::wstring& text) { return utf8 ? narrow(text) : ansi(text); };
        std::string content = (utf8 ? "\xEF\xBB\xBF" : "") + std::string("[Root]\r\nRootDirectory=") + encode(root) +
                              "\r\n[Source]\r\n";
        for (std::size_t i = 0; i < sources.size(); ++i)
            content += "source" + std::to_string(i) + "=" + encode(sources[i]) + "\r\n";
        const auto project = temp.writeFile(L"job.vlpj", content);
        auto app = AppProcess::start({project.wstring()}, temp.path());
        pid_ = app.pid();
        return app;
    }

    HWND openOptions(HWND main) {
        click(control(main, ids::StartCopy));
        HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
        EXPECT_EQ(text(options), L"Copy Source Directories");
        return options;
    }

    // Confirms the options, waits for the run to end and closes its window; the log.
    std::vector<std::wstring> runToTheEnd(HWND options) {
        click(control(options, start::Copy));
        HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
        EXPECT_EQ(text(run), L"Copying...");
        HWND close = control(run, ui::ProcessingIds::Close);
        require([&] { return isEnabled(close); }, L"Close enabled at the end of the run");
        const auto log = testshared::SplitLogLines(text(control(run, ui::ProcessingIds::Output)));
        click(close);
        waitUntilClosed(run);
        return log;
    }

    static std::wstring listFileOf(const std::vector<std::wstring>& log) {
        const std::wstring prefix = L"Creating temporary file: ";
        for (const auto& line : log)
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        return {};
    }

    std::wstring root;
    DWORD pid_ = 0;
    CopyToolRecords records{temp / L"records"};
};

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

namespace {

// Removes a folder and everything in it with the system's own calls: the C
// runtime's search (under std::filesystem) stops at MAX_PATH.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &data));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

struct TreeRemover {
    std::wstring folder;
    ~TreeRemover() { removeTree(folder); }
};

// Paths longer than MAX_PATH: a project file, a root and source folders of
// more than 259 characters open, save, pass the run's checks and reach the
// list file and the copy tool as they are.
TEST_F(CopyJob, PathsLongerThanMaxPathOpenSaveAndAreCopied) {
    std::filesystem::path deep;
    for (int i = 0; i < 5; ++i) deep /= L"folder-" + std::to_wstring(i) + L"-" + std::wstring(50, L'l');
    const TreeRemover removeDeep{(temp / *deep.begin()).wstring()};
    const std::wstring longRoot = temp.makeFolder(deep / L"root").wstring();
    temp.writeFile(deep / L"root\\Alpha\\a.txt", "alpha");
    temp.writeFile(deep / L"root\\Gamma\\deep\\g.txt", "gamma");
    const std::wstring project =
        temp.writeFile(deep / L"projects\\long.vlpj", "[Root]\r\nRootDirectory=" + ansi(longRoot) +
                                                          "\r\n[Source]\r\nsource0=Alpha\r\nsource1=Beta\r\nsource2=Gamma\r\n")
            .wstring();
    ASSERT_GT(longRoot.size(), 259u);
    ASSERT_GT(project.size(), 259u);

    auto app = AppProcess::start({project}, temp.path());
    pid_ = app.pid();
    HWND main = app.mainWindow();
    EXPECT_EQ(text(main), L"Kestomar: long");
    EXPECT_EQ(text(control(main, ids::RootPath)), longRoot);
    HWND list = control(main, ids::SourceList);
    ASSERT_EQ(listItems(list), (std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}));

    // Beta goes, and the save rewrites the file in its long folder.
    selectListItem(list, 1);
    HWND remove = control(main, ids::RemoveSource);
    require([&] { return isEnabled(remove); }, L"Remove enabled by the selection");
    click(remove);
    require([&] { return listCount(list) == 2; }, L"Beta removed");
    command(main, ids::MenuSave);
    const std::string saved = "source0=Alpha\r\nsource1=Gamma\r\n";
    require([&] { return readBytes(project).find(saved) != std::string::npos; }, L"the project saved");
    EXPECT_EQ(readBytes(project).find("Beta"), std::string::npos);
    EXPECT_NE(readBytes(project).find("RootDirectory=" + ansi(longRoot) + "\r\n"), std::string::npos);
    expectNoMessageBox(app);

    const auto log = runToTheEnd(openOptions(main));
    EXPECT_NE(std::find(log.begin(), log.end(), L"Root Path: " + longRoot), log.end());
    for (const auto& line : log) EXPECT_FALSE(line.starts_with(L"Error")) << narrow(line);
    const std::wstring listFile = listFileOf(log);
    const std::string listBytes = ansi(longRoot + L"\\Alpha\r\n" + longRoot + L"\\Gamma\r\n");
    EXPECT_EQ(readBytes(listFile), listBytes);
    const CopyToolRecord received = records.waitFor(1);
    EXPECT_EQ(received.listFile, listBytes);
    EXPECT_EQ(readBytes(L"E:\\Alpha\\a.txt"), "alpha") << received.result;
    EXPECT_EQ(readBytes(L"E:\\Gamma\\deep\\g.txt"), "gamma");
    CopyToolRecords::requireSummaries(1);
}

}  // namespace
