// The receiving side of a second start, and the sending side aimed at a window
// of this process.
#include <optional>
#include <thread>

#include "app/AppSingleInstance.h"
#include "core/CommandLinePayload.h"
#include "support/MainWindowFixture.h"
#include "support/WindowIdle.h"
#include "ui/aboutForm.h"

using namespace uitest;

namespace {

// The exact form in which the program saves a project, down to the closing blank line: the save
// tests compare files with this text byte for byte, with only the root directory changed.
const std::string Project = "[Root]\r\nRootDirectory=C:\\Handed\r\n\r\n[Source]\r\nsource0=Over\r\n\r\n";
const std::wstring Refusal =
    L"Launched project from through a second instance. Aborted, unable to open Project while copy dialog is open.";

// Every test here has its own window and folder, and most start from one of two points: a project
// with edits, or a raw WM_COPYDATA whose three fields need not agree with each other.
class InstanceHandoffTest : public MainWindowTest {
protected:
    // An open project with unsaved edits, which a handoff must not ask about.
    void openEdited() {
        open({folder.write(L"first.vlpj", Project)});
        // Differs from the C:\Handed in the file, so the root box alone tells whether the edited
        // project is still there or another one was loaded over it.
        setText(ui::MainIds::RootPath, L"unsaved");
    }
    // Takes a count of bytes, not of characters. The window belongs to this process, so pointer
    // and count reach it as given, even when the count is false.
    LRESULT sendRaw(ULONG_PTR word, const void* data, DWORD bytes) {
        COPYDATASTRUCT copy{word, bytes, const_cast<void*>(data)};
        const LRESULT result = ::SendMessageW(window->hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
        // Whatever the message posted is handled too, so the caller's checks see its effects and
        // not just its reply.
        HandlePosted();
        return result;
    }
    // One folder per test: a second openEdited writes first.vlpj anew, so each round of a loop
    // starts from the same content whatever the round before saved.
    TempFolder folder;
};

TEST_F(InstanceHandoffTest, TheFirstArgumentOpensWithoutASaveQuestion) {
    openEdited();
    const std::wstring second = folder.write(L"second project.vlpj", Project);
    // The two further arguments must leave no trace: neither a box nor another project name.
    EXPECT_TRUE(app::SendCommandLine(window->hwnd(), {second, L"C:\\ignored.vlpj", L"-x"}));
    HandlePosted();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(session().ProjectFileName, second);
    EXPECT_EQ(text(ui::MainIds::RootPath), L"C:\\Handed");
    EXPECT_FALSE(session().ProjectModified);
}

TEST_F(InstanceHandoffTest, WhatTheFirstStringNames) {
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        bool copyDialogOpen;
        std::vector<std::wstring> messages;
    };
    // Each case has one thing in the way. The folder carries the right extension, notes.txt
    // exists, and refused.vlpj would open but for the copy dialog. later.vlpj is a good project,
    // so it would open if reading went on past the empty string.
    const Case cases[] = {
        {"a missing file", {folder.file(L"missing.vlpj")}, false, {}},
        {"a folder", {folder.folder(L"folder.vlpj")}, false, {}},
        {"an empty first string ends the list", {L"", folder.write(L"later.vlpj", Project)}, false, {}},
        {"another extension", {folder.write(L"notes.txt", "x")}, false, {L"Invalid project file extension: \".txt\""}},
        {"while the copy dialog is open", {folder.write(L"refused.vlpj", Project)}, true, {Refusal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        openEdited();
        const std::wstring before = session().ProjectFileName;
        // Only the flag is set; no copy dialog is on the screen.
        session().CopyDialogOpen = c.copyDialogOpen;
        // True means that the window took the message, not that a project was opened.
        EXPECT_TRUE(app::SendCommandLine(window->hwnd(), c.arguments));  // accepted all the same
        HandlePosted();
        EXPECT_EQ(dialogs.seenTexts(), c.messages);
        EXPECT_EQ(session().ProjectFileName, before);
        EXPECT_EQ(text(ui::MainIds::RootPath), L"unsaved");
        window.reset();
    }
}

TEST_F(InstanceHandoffTest, ForeignOrUnreadablePayloadsAreRefusedWithTheErrorBox) {
    const std::wstring project = folder.write(L"p.vlpj", Project);
    const auto block = core::BuildCommandLineBlock({project});
    // The block is counted in UTF-16 units of two bytes each, WM_COPYDATA in bytes.
    const DWORD bytes = static_cast<DWORD>(block.size() * 2);
    const ULONG_PTR signature = core::CopyDataSignature;
    // The third case equals the signature in its low 32 bits, so a comparison cut to 32 bits would
    // let it through; the shift by 32 needs a 64-bit ULONG_PTR. In the last case the data is a
    // good block and only the count is wrong.
    const struct {
        const char* name;
        ULONG_PTR word;
        const void* data;
        DWORD bytes;
    } cases[] = {
        {"no signature", 0, block.data(), bytes},
        {"another signature", signature + 1, block.data(), bytes},
        {"the signature in the low half only", signature | (ULONG_PTR{1} << 32), block.data(), bytes},
        {"no block", signature, nullptr, bytes},
        {"a count beyond any command line", signature, block.data(), 0x7FFFFFFF},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // 0 is the refusal. A block that carries the signature but holds no whole string gets 1,
        // as the next test shows.
        EXPECT_EQ(sendRaw(c.word, c.data, c.bytes), 0);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].caption, L"Veltrane");
        EXPECT_EQ(dialogs.seen()[0].text, L"Invalid data structure passed in WM_COPYDATA.");
        EXPECT_TRUE(session().ProjectFileName.empty());
    }
}

TEST_F(InstanceHandoffTest, MalformedBlocksAreReadOnlyWithinTheirCount) {
    const std::wstring project = folder.write(L"p.vlpj", Project);
    const auto block = core::BuildCommandLineBlock({project});
    // The path without its NUL. For a path of 10 characters this is 20 bytes: 21 bytes hold half
    // of the NUL, 23 hold all of it and one byte more.
    const DWORD path = static_cast<DWORD>(project.size() * 2);
    const ULONG_PTR signature = core::CopyDataSignature;
    open();
    // The path without its NUL is incomplete; an odd count or a missing final
    // NUL still leaves a whole first string.
    EXPECT_EQ(sendRaw(signature, block.data(), path), 1);
    EXPECT_EQ(sendRaw(signature, block.data(), path + 1), 1);
    // No data with a count of zero is an empty list and accepted; no data with a count above zero
    // is refused.
    EXPECT_EQ(sendRaw(signature, nullptr, 0), 1);
    // Checked before the next send, which does open the project in this same window.
    EXPECT_TRUE(session().ProjectFileName.empty());
    EXPECT_EQ(sendRaw(signature, block.data(), path + 3), 1);
    EXPECT_EQ(session().ProjectFileName, project);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(InstanceHandoffTest, AFailureWhileOpeningIsShownAndTheHandoffStaysAccepted) {
    const std::wstring project = folder.write(L"locked.vlpj", Project);
    open();
    // Held open without sharing: the file exists but cannot be read.
    HANDLE lock = ::CreateFileW(project.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(app::SendCommandLine(window->hwnd(), {project}));
    // Has to come before the lock is closed, or an opening still waiting among the posted messages
    // would find the file readable.
    HandlePosted();
    ::CloseHandle(lock);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].caption, L"Veltrane");
}

TEST_F(InstanceHandoffTest, ComingForwardRestoresAndShows) {
    // The two states fail different checks below: a minimized window is still visible to
    // IsWindowVisible, and a hidden one is not iconic.
    for (int state : {SW_MINIMIZE, SW_HIDE}) {
        SCOPED_TRACE(state);
        open();
        ::ShowWindow(window->hwnd(), state);
        HandlePosted();
        EXPECT_TRUE(app::ActivateRunningInstance(window->hwnd(), {}));  // no arguments: no payload
        HandlePosted();
        EXPECT_FALSE(::IsIconic(window->hwnd()));
        EXPECT_TRUE(::IsWindowVisible(window->hwnd()));
        EXPECT_EQ(::GetForegroundWindow(), window->hwnd());
        window.reset();
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(InstanceHandoffTest, AWindowThatIsGoneFailsTheHandoff) {
    open();
    // The handle is kept by value because the window object that would give it is destroyed next.
    HWND gone = window->hwnd();
    window.reset();
    EXPECT_FALSE(app::SendCommandLine(gone, {L"x"}));
    EXPECT_FALSE(app::ActivateRunningInstance(gone, {L"x"}));
}

// The about box stays in front of the main window while the project opens behind it.
TEST_F(InstanceHandoffTest, WithADialogOpenTheProjectOpensBehindItAndTheDialogComesForward) {
    const std::wstring project = folder.write(L"behind.vlpj", Project);
    open();
    bool sent = false;
    HWND about = nullptr, foreground = nullptr;
    // The about box runs its own loop on the test's thread, so the hand-over has to come from a
    // second one.
    std::thread second([&] {
        testshared::WaitUntil([&] { return (about = ::FindWindowW(ui::AboutWindowClassName, nullptr)) != nullptr; },
                              std::chrono::milliseconds(4000));
        // The test's thread then gives up after its 10 seconds, and the assertion on the box
        // reports it.
        if (!about) return;
        WaitUntilHandled(about);  // the box is up and active
        sent = app::ActivateRunningInstance(window->hwnd(), {project});
        WaitUntilHandled(window->hwnd());  // what the hand-over posted has been handled
        // Read before the box is told to close, since closing it passes the foreground on.
        foreground = ::GetForegroundWindow();
        ::PostMessageW(about, WM_CLOSE, 0, 0);
    });
    ::PostMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(ui::MainIds::MenuAbout, 0), 0);
    PumpUntil([&] { return about && !::IsWindow(about); }, 10000);
    // The thread writes to this function's locals by reference, so it must have ended before they
    // are read or go out of scope.
    second.join();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(sent);
    EXPECT_EQ(session().ProjectFileName, project);
    EXPECT_EQ(foreground, about);
}

// A project handed over while the save question is up waits: "Yes" saves the
// project the question is about, and the handed-over one opens once the
// command is over (here Open, whose file dialog is then cancelled). On the
// way out it comes too late, and its sender is told so, to start in this
// instance's place once it has gone.
TEST_F(InstanceHandoffTest, AProjectHandedOverDuringTheSaveQuestionWaitsForTheCommand) {
    const std::wstring handed = folder.write(L"handed.vlpj", Project);
    struct Case {
        const char* command;
        int id;
        core::HandOverAnswer answer;
    };
    const Case cases[] = {{"Open", ui::MainIds::MenuOpen, core::HandOverAnswer::Accepted},
                          {"Exit", ui::MainIds::MenuExit, core::HandOverAnswer::Ending}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openEdited();
        const std::wstring asked = session().ProjectFileName;
        // Stays empty if the question never comes up, and then equals neither expected answer.
        std::optional<core::HandOverAnswer> answer;
        dialogs.then([&](HWND question) {
            // Sent before the click, while the command is still waiting for its answer; after the
            // click the hand-over would no longer meet an open question.
            answer = app::SendCommandLineForAnswer(window->hwnd(), {handed});
            DialogWatcher::click(question, IDYES);
        });
        command(c.id);
        HandlePosted();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(folder.read(L"first.vlpj"), "[Root]\r\nRootDirectory=unsaved\r\n\r\n[Source]\r\nsource0=Over\r\n\r\n")
            << "the answer saved the project it was asked about";
        // The edits went to the project in question and not into the one waiting.
        EXPECT_EQ(folder.read(L"handed.vlpj"), Project);
        const bool opened = c.answer == core::HandOverAnswer::Accepted;
        EXPECT_EQ(session().ProjectFileName, opened ? handed : asked);
        // Holds either way: the project was just saved, or the one handed over was just loaded.
        EXPECT_FALSE(session().ProjectModified);
        ASSERT_FALSE(dialogs.seen().empty());
        EXPECT_EQ(dialogs.seen()[0].text, L"Save changes to project \"first\"?");
        window.reset();
        dialogs.clear();
    }
}

// A way out that a failed save stops leaves the program running, and taking
// projects handed over again.
TEST_F(InstanceHandoffTest, AWayOutStoppedByAFailedSaveTakesHandOversAgain) {
    const std::wstring handed = folder.write(L"handed.vlpj", Project);
    openEdited();
    // Makes the save fail after the "Yes". The attribute is taken off again once the command is
    // over.
    ASSERT_TRUE(::SetFileAttributesW(session().ProjectFileName.c_str(), FILE_ATTRIBUTE_READONLY));
    dialogs.thenClick(IDYES);
    // Cleared first, so that only a quit caused by this Exit can set it.
    QuitSeen = false;
    command(ui::MainIds::MenuExit);
    HandlePosted();
    ::SetFileAttributesW(session().ProjectFileName.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(QuitSeen);
    // The save question, then the box about the failed save.
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].caption, L"Veltrane");

    // Accepted and not Ending: the stopped Exit must not leave the window answering as if it were
    // still on its way out.
    EXPECT_EQ(app::SendCommandLineForAnswer(window->hwnd(), {handed}), core::HandOverAnswer::Accepted);
    EXPECT_EQ(session().ProjectFileName, handed);
}

}  // namespace
