// The main window from the outside: start-up, the project it opens, the ways
// out and the placement it keeps between runs.
#include <windows.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "support/Scenario.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

// Start-up checks the copy tool's path and opens the settings dialog when it is unusable, so a
// usable path is planted before the program runs; otherwise that dialog would turn up in these
// tests.
class MainWindow : public Scenario {
protected:
    // The base set-up runs first, so that the path is planted into the state it has prepared and
    // not the other way round.
    void SetUp() override {
        Scenario::SetUp();
        plantUsableCopyToolPath();
    }

    // The content goes to the file as given, so callers write their own CRLF line ends; the full
    // path comes back in the form the command line and the registry value take.
    std::wstring project(const std::wstring& name, const std::string& content) {
        return temp.writeFile(name, content).wstring();
    }
};

// The sources are written as zeta, Alpha, beta and expected as Alpha, beta, zeta, which pins a
// sorted list that ignores case: an ordinal sort would give the same order here only by luck of
// the capital, and file order would fail.
TEST_F(MainWindow, OpensTheProjectNamedByTheFirstArgument) {
    const auto path = project(L"My Photos.vlpj",
                              "[Root]\r\nRootDirectory=C:\\Data\r\n[Source]\r\ns0=zeta\r\ns1=Alpha\r\ns2=beta\r\n");
    auto app = AppProcess::start({path, L"ignored-second-argument"}, temp.path());
    HWND main = app.mainWindow();
    // The caption is polled, since the main window can be there before the project has been read;
    // the plain checks below rely on this wait.
    require([&] { return text(main) == L"Kestomar: My Photos"; }, L"the project's caption");
    EXPECT_EQ(text(control(main, ids::RootPath)), L"C:\\Data");
    EXPECT_EQ(listItems(control(main, ids::SourceList)), (std::vector<std::wstring>{L"Alpha", L"beta", L"zeta"}));
    EXPECT_EQ(text(control(main, ids::SourceLabel)), L"Source Folders (3)");
    EXPECT_TRUE(isEnabled(control(main, ids::AddSource)));
    EXPECT_TRUE(isEnabled(control(main, ids::StartCopy)));
    EXPECT_FALSE(isEnabled(control(main, ids::RemoveSource)));
    // Opening by argument also makes the project the stored one, which a start without arguments
    // opens.
    EXPECT_EQ(readValue(SettingsKey, L"ProjectPath").value().string(), path);

    closeWindow(main);
    expectNoMessageBox(app);
    EXPECT_EQ(app.waitForExit(), 0u);
}

// The folder's name ends in .vlpj on purpose: a test of the extension alone would take it for a
// project, and the stored project would not be opened.
TEST_F(MainWindow, AFolderArgumentFallsBackToTheStoredProject) {
    const auto stored = project(L"stored.vlpj", "[Root]\r\nRootDirectory=D:\\Stored\r\n");
    writeString(SettingsKey, L"ProjectPath", stored);
    auto app = AppProcess::start({temp.makeFolder(L"a folder.vlpj").wstring()}, temp.path());
    require([&] { return text(app.mainWindow()) == L"Kestomar: stored"; }, L"the stored project");
    EXPECT_EQ(text(control(app.mainWindow(), ids::RootPath)), L"D:\\Stored");
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

// A damaged project that ProjectPath names is opened at every plain start:
// a box per bare line would lock the user out.
TEST_F(MainWindow, ADamagedProjectShowsAHandfulOfBoxesThenHowManyMoreWereSkipped) {
    // A valid source stands on either side of the 50000 bare lines, so the list at the end shows
    // that reading went on past the damage to the last line.
    std::string content = "[Root]\r\nRootDirectory=C:\\Data\r\n[Source]\r\nsource0=Kept\r\n";
    for (int i = 0; i < 50000; ++i) content += "bare line " + std::to_string(i) + "\r\n";
    content += "source1=Also kept\r\n";
    writeString(SettingsKey, L"ProjectPath", project(L"damaged.vlpj", content));

    // No argument is given, so the project comes from ProjectPath. The boxes have to be answered
    // first; the main window is waited for after them.
    auto app = AppProcess::launch({{}, temp.path(), {}});
    for (int i = 0; i < 5; ++i) {
        const MessageBoxInfo box = waitForMessageBox(app);
        EXPECT_EQ(box.caption, L"Information");
        EXPECT_EQ(box.text, L"Invalid Source Directory: \"bare line " + std::to_wstring(i) + L"\"");
        answer(box, IDOK);
    }
    const MessageBoxInfo more = waitForMessageBox(app);
    EXPECT_EQ(more.caption, L"Information");
    EXPECT_EQ(more.text, L"49995 more invalid Source Directory lines were skipped");
    answer(more, IDOK);

    HWND main = app.waitForMainWindow();
    expectNoMessageBox(app);
    EXPECT_EQ(text(main), L"Kestomar: damaged");
    EXPECT_EQ(listItems(control(main, ids::SourceList)), (std::vector<std::wstring>{L"Also kept", L"Kept"}));
    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

// The unsaved question comes before the file dialog, so the steps must be answered in that order.
TEST_F(MainWindow, FileOpenOffersToSaveThenOpensTheChosenProject) {
    const auto first = project(L"first.vlpj", "[Root]\r\nRootDirectory=C:\\First\r\n");
    const auto second =
        project(L"second.vlpj", "[Root]\r\nRootDirectory=D:\\Second\r\n[Source]\r\nsource0=One\r\n");
    auto app = AppProcess::start({first}, temp.path());
    HWND main = app.mainWindow();
    require([&] { return text(main) == L"Kestomar: first"; }, L"the first project");
    // This edit makes the project differ from its file; without it the open would go straight to
    // the file dialog.
    setText(control(main, ids::RootPath), L"C:\\Edited");

    command(main, ids::MenuOpen);
    const MessageBoxInfo question = waitForMessageBox(app);
    EXPECT_EQ(question.text, L"Save changes to project \"first\"?");
    // No drops the edit and lets the open continue, where the file dialog is the next window to
    // wait for.
    answer(question, IDNO);
    FileDialog dialog = waitForFileDialog(app);
    EXPECT_EQ(dialog.title, L"Open Veltrane Project");
    choosePath(dialog, second);
    waitUntilClosed(dialog.hwnd);
    require([&] { return text(main) == L"Kestomar: second"; }, L"the chosen project");
    EXPECT_EQ(text(control(main, ids::RootPath)), L"D:\\Second");
    EXPECT_EQ(listItems(control(main, ids::SourceList)), (std::vector<std::wstring>{L"One"}));
    EXPECT_EQ(readValue(SettingsKey, L"ProjectPath").value().string(), second);
    EXPECT_EQ(temp.readFile(L"first.vlpj"), "[Root]\r\nRootDirectory=C:\\First\r\n") << "No saves nothing";

    // A typed name of a file that does not exist comes back as typed, and
    // opening it does nothing.
    command(main, ids::MenuOpen);
    dialog = waitForFileDialog(app);
    choosePath(dialog, (temp / L"missing.vlpj").wstring());
    waitUntilClosed(dialog.hwnd);
    expectNoMessageBox(app);
    // The caption still names the second project, so the failed open has not emptied or replaced
    // what was loaded.
    EXPECT_EQ(text(main), L"Kestomar: second");

    closeWindow(main);
    // The edit belonged to the first project and went with it; the second was loaded and left
    // unedited, so closing has nothing to ask.
    expectNoMessageBox(app, 300ms);  // nothing unsaved
    EXPECT_EQ(app.waitForExit(), 0u);
}

// Four ways out, each with and without an edit, make eight separate runs of the program on the
// same project file.
TEST_F(MainWindow, EveryWayOutOffersToSaveOnceAndRemovesTheListFile) {
    struct Way {
        const char* name;
        std::function<void(HWND)> leave;
    } ways[] = {
        {"Close", [](HWND main) { click(main, ids::Close); }},
        {"Esc", [](HWND main) { pressEscape(main); }},
        {"File > Exit", [](HWND main) { command(main, ids::MenuExit); }},
        {"frame", [](HWND main) { closeWindow(main); }},
    };
    const auto path = project(L"ways.vlpj", "[Root]\r\nRootDirectory=C:\\Data\r\n");
    for (const Way& way : ways) {
        // The edited run can come first because its No leaves the file untouched, so the unchanged
        // run starts from the same content.
        for (bool edited : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (edited ? ", edited" : ", unchanged"));
            // The list files present before the start are noted, so that the difference is this
            // run's own file and leftovers from elsewhere do not count.
            const auto before = listFilesInTemp();
            auto app = AppProcess::start({path}, temp.path());
            HWND main = app.mainWindow();
            const std::set<std::wstring> created = listFilesCreatedSince(before);
            ASSERT_EQ(created.size(), 1u) << "one list file while running";

            if (edited) setText(control(main, ids::RootPath), L"C:\\Changed");
            way.leave(main);
            if (edited) {
                MessageBoxInfo box = waitForMessageBox(app);
                EXPECT_EQ(box.caption, L"Confirmation");
                EXPECT_EQ(box.text, L"Save changes to project \"ways\"?");
                EXPECT_EQ(box.buttonIds(), (std::vector<int>{IDYES, IDNO}));
                answer(box, IDNO);
            }
            // With an edit this shows that the question is not put a second time; without one,
            // that it is not put at all.
            expectNoMessageBox(app, std::chrono::milliseconds(300));
            EXPECT_EQ(app.waitForExit(), 0u);
            // Looked at after the process has ended, when the removal must be complete, so no
            // polling is needed.
            EXPECT_EQ(::GetFileAttributesW(created.begin()->c_str()), INVALID_FILE_ATTRIBUTES);
            EXPECT_EQ(temp.readFile(L"ways.vlpj"), "[Root]\r\nRootDirectory=C:\\Data\r\n") << "No saves nothing";
        }
    }
}

// Logging off: Windows asks from another process and waits for the answer,
// then tells the program the session ends and may stop it at once. Nothing
// unsaved is lost and nothing is left behind.
TEST_F(MainWindow, LoggingOffOffersTheChangesThenLeavesNothingBehind) {
    const auto path = project(L"session.vlpj", "[Root]\r\nRootDirectory=C:\\Data\r\n");
    const auto before = listFilesInTemp();
    auto app = AppProcess::start({path}, temp.path());
    HWND main = app.mainWindow();
    const std::set<std::wstring> created = listFilesCreatedSince(before);
    ASSERT_EQ(created.size(), 1u) << "one list file while running";
    setText(control(main, ids::RootPath), L"C:\\Changed");

    // Starts as FALSE, so a message that times out unanswered fails the check below instead of
    // passing by accident.
    DWORD_PTR mayEnd = FALSE;
    // The send blocks until the window answers, and the answer waits on the question box. It
    // therefore runs on a thread of its own, leaving this one free to answer the box; sent from
    // here, it would sit out its 20 seconds.
    std::thread session([&] {
        ::SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &mayEnd);
    });
    MessageBoxInfo box = waitForMessageBox(app);
    EXPECT_EQ(box.text, L"Save changes to project \"session\"?");
    answer(box, IDYES);
    // The join comes before mayEnd is read, because the other thread writes it.
    session.join();
    EXPECT_EQ(mayEnd, static_cast<DWORD_PTR>(TRUE)) << "the answer never holds the session up";
    EXPECT_NE(temp.readFile(L"session.vlpj").find("RootDirectory=C:\\Changed"), std::string::npos);
    // A yes to the query is not yet the end: another program can still refuse and the session goes
    // on, so the list file has to outlast this step.
    EXPECT_NE(::GetFileAttributesW(created.begin()->c_str()), INVALID_FILE_ATTRIBUTES) << "kept until the end";

    ::SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, nullptr);
    // Checked as soon as the message returns, without waiting for an exit: Windows may stop the
    // process from then on, so both the removal and the saved placement must be done inside the
    // handler.
    EXPECT_EQ(::GetFileAttributesW(created.begin()->c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(readValue(MainFormStateKey, L"Saved").value().string(), L"1");
}

// Logging off while a project handed over by a second start waits on one of
// its boxes: the project in the window is as its file holds it, and nothing
// is offered for saving (a Yes would write the window over the file). The answer comes at once,
// the open then goes on to its end, and the file stays as it was.
TEST_F(MainWindow, LoggingOffWhileAnOpenWaitsOnItsBoxLeavesTheFileAsItWas) {
    // The line "bare" has no equals sign and raises the box that holds the open halfway; source1
    // after it is still unread at that point.
    const std::string content = "[Root]\r\nRootDirectory=C:\\Data\r\n[Source]\r\nbare\r\nsource1=Kept\r\n";
    const auto path = project(L"half.vlpj", content);
    auto app = AppProcess::start({}, temp.path());
    HWND main = app.mainWindow();
    // The second start passes its path to the running program, so the box is looked for in the
    // first process, not in this one.
    auto second = AppProcess::launch({{path}, temp.path(), {}});
    const MessageBoxInfo box = waitForMessageBox(app);
    EXPECT_EQ(box.text, L"Invalid Source Directory: \"bare\"");

    // Atomic because the session thread sets it while the loop below is reading it.
    std::atomic<bool> answered = false;
    DWORD_PTR mayEnd = FALSE;
    std::thread session([&] {
        ::SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &mayEnd);
        answered = true;
    });
    bool asked = false;
    // Should a confirmation appear, it is noted and answered Yes, so that the query can finish and
    // a wrong save would show in the file's content. The loop ends once the query is answered.
    waitFor([&] {
        for (HWND window : DialogOwner(app).windows())
            if (window != box.hwnd && text(window) == L"Confirmation") {
                asked = true;
                click(window, IDYES);
            }
        return answered.load();
    });
    session.join();
    EXPECT_FALSE(asked);
    EXPECT_EQ(mayEnd, static_cast<DWORD_PTR>(TRUE));
    EXPECT_EQ(temp.readFile(L"half.vlpj"), content);

    // The box of the interrupted open is still up after the query; answering it lets the load run
    // on to source1.
    answer(box, IDOK);
    require([&] { return text(main) == L"Kestomar: half"; }, L"the handed-over project");
    EXPECT_EQ(listItems(control(main, ids::SourceList)), std::vector<std::wstring>{L"Kept"});
    EXPECT_EQ(second.waitForExit(), 0u);
    closeWindow(main);
    expectNoMessageBox(app);
    EXPECT_EQ(app.waitForExit(), 0u);
    EXPECT_EQ(temp.readFile(L"half.vlpj"), content);
}

// Position 40, 30 and size 720 by 540 give a right edge of 760 and a bottom of 570, the numbers
// expected in the registry and after the restart.
TEST_F(MainWindow, PlacementSurvivesARestartMaximised) {
    {
        auto app = AppProcess::start({}, temp.path());
        ::SetWindowPos(app.mainWindow(), nullptr, 40, 30, 720, 540, SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(app.mainWindow(), SW_MAXIMIZE);
        require([&] { return ::IsZoomed(app.mainWindow()) != FALSE; }, L"maximised");
        click(app.mainWindow(), ids::Close);
        EXPECT_EQ(app.waitForExit(), 0u);
    }
    EXPECT_EQ(readValue(MainFormStateKey, L"Maximized").value().string(), L"1");
    // These are the edges of the normal rectangle, although the window was closed maximised;
    // storing the maximised edges would leave nothing to restore to.
    EXPECT_EQ(readValue(MainFormStateKey, L"Left").value().dword(), 40u);
    EXPECT_EQ(readValue(MainFormStateKey, L"Bottom").value().dword(), 570u);
    EXPECT_EQ(readValue(MainFormStateKey, L"Saved").value().string(), L"1");

    auto app = AppProcess::start({}, temp.path());
    EXPECT_TRUE(::IsZoomed(app.mainWindow()));
    ::ShowWindow(app.mainWindow(), SW_RESTORE);
    RECT rect{};
    // Restoring may take a moment, so the rectangle is read afresh on each try; the right and
    // bottom checks below use the last reading.
    require([&] {
        ::GetWindowRect(app.mainWindow(), &rect);
        return rect.left == 40 && rect.top == 30;
    },
            L"the stored normal rectangle");
    EXPECT_EQ(rect.right, 760);
    EXPECT_EQ(rect.bottom, 570);
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

}  // namespace
