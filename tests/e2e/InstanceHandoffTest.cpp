// A second start of Kestomar while one runs: two real processes.
#include <windows.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "core/CommandLinePayload.h"
#include "support/Scenario.h"
#include "ui/aboutForm.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

const std::string Project = "[Root]\r\nRootDirectory=C:\\Handed Over\r\n[Source]\r\ns0=Alpha\r\n";

class InstanceHandoff : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        plantUsableCopyToolPath();
    }

    // A second start that must end by itself, with code 0 and no window.
    static void secondStart(const std::vector<std::wstring>& arguments) {
        auto second = AppProcess::launch({arguments, {}, {}});
        EXPECT_EQ(second.waitForExit(), 0u);
    }

    // Closes the main window: the instance then ends with code 0.
    static void closeAndExpectExit(AppProcess& app, HWND main) {
        closeWindow(main);
        EXPECT_EQ(app.waitForExit(), 0u);
    }

    static std::wstring rootText(HWND main) { return text(control(main, ids::RootPath)); }

    // WM_COPYDATA as another program might send it; the system copies `bytes` bytes.
    static LRESULT sendCopyData(HWND main, ULONG_PTR word, const void* data, DWORD bytes) {
        COPYDATASTRUCT copy{word, bytes, const_cast<void*>(data)};
        DWORD_PTR result = 99;
        if (!::SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 5000,
                                   &result))
            throw HarnessError(lastErrorText(L"WM_COPYDATA not answered"));
        return static_cast<LRESULT>(result);
    }
};

TEST_F(InstanceHandoff, WithoutArgumentsTheFirstIsRestoredAndTheSecondEndsQuietly) {
    auto first = AppProcess::start({}, temp.path());
    HWND main = first.mainWindow();
    ::ShowWindow(main, SW_MINIMIZE);
    require([&] { return ::IsIconic(main) != FALSE; }, L"the first instance minimised");

    const auto tempFiles = listFilesInTemp();
    secondStart({});
    require([&] { return !::IsIconic(main); }, L"the first instance restored");
    EXPECT_EQ(::GetForegroundWindow(), main);
    EXPECT_EQ(topLevelWindows(first.pid(), ui::InstanceWindowClassName).size(), 1u);
    EXPECT_EQ(listFilesInTemp(), tempFiles);  // the second made no list file
    expectNoMessageBox(first);
    EXPECT_EQ(text(main), L"Kestomar");

    closeAndExpectExit(first, main);
}

TEST_F(InstanceHandoff, AQuotedPathWithSpacesOpensWithoutASaveQuestionAndOnlyTheFirstArgumentCounts) {
    const auto earlier = temp.writeFile(L"earlier.vlpj", "[Root]\r\nRootDirectory=C:\\Before\r\n").wstring();
    const auto handed = temp.writeFile(L"my projects\\Holiday Photos.vlpj", Project).wstring();
    const auto other = temp.writeFile(L"other.vlpj", "[Root]\r\nRootDirectory=C:\\Other\r\n").wstring();
    auto first = AppProcess::start({earlier}, temp.path());
    HWND main = first.mainWindow();
    setText(control(main, ids::RootPath), L"unsaved edit");

    secondStart({handed, other, L"a third"});
    require([&] { return text(main) == L"Kestomar: Holiday Photos"; }, L"the handed-over project");
    EXPECT_EQ(rootText(main), L"C:\\Handed Over");
    expectNoMessageBox(first);
    EXPECT_EQ(readValue(SettingsKey, L"ProjectPath").value().string(), handed);
    EXPECT_EQ(readValue(SettingsKey, L"RecentProjects").value().string(), handed + L";" + earlier);
    EXPECT_EQ(::GetForegroundWindow(), main);

    closeWindow(main);  // nothing unsaved any more: no question
    expectNoMessageBox(first);
    EXPECT_EQ(first.waitForExit(), 0u);
}

TEST_F(InstanceHandoff, WithADialogOpenTheProjectOpensBehindItAndTheDialogComesForward) {
    const struct {
        int command;
        const wchar_t* caption;
    } dialogs[] = {{ids::MenuAbout, L"About"}, {ids::MenuSettings, L"Settings"}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(narrow(dialog.caption));
        const auto handed = temp.writeFile(L"behind.vlpj", Project).wstring();
        auto first = AppProcess::start({}, temp.path());
        HWND main = first.mainWindow();
        command(main, dialog.command);
        HWND open = waitForWindow(main, dialog.caption);

        secondStart({handed});
        require([&] { return rootText(main) == L"C:\\Handed Over"; }, L"the project opened behind the dialog");
        EXPECT_TRUE(isVisible(open));
        EXPECT_EQ(::GetForegroundWindow(), open);
        pressEscape(open);
        waitUntilClosed(open);

        closeAndExpectExit(first, main);
    }
}

TEST_F(InstanceHandoff, WithTheCopyOptionsOpenTheProjectIsRefusedAndStays) {
    const auto earlier =
        temp.writeFile(L"earlier.vlpj", "[Root]\r\nRootDirectory=C:\\Before\r\n[Source]\r\ns0=One\r\n").wstring();
    const auto handed = temp.writeFile(L"refused.vlpj", Project).wstring();
    auto first = AppProcess::start({earlier}, temp.path());
    HWND main = first.mainWindow();
    click(main, ids::StartCopy);
    HWND options = waitForWindow(main, L"Copy Source Directories");

    auto second = AppProcess::launch({{handed}, {}, {}});
    MessageBoxInfo box = waitForMessageBox(first);
    EXPECT_EQ(box.caption, L"Information");
    EXPECT_EQ(box.text,
              L"Launched project from through a second instance. Aborted, unable to open Project while copy dialog "
              L"is open.");
    answer(box, IDOK);
    EXPECT_EQ(second.waitForExit(), 0u);
    EXPECT_EQ(rootText(main), L"C:\\Before");
    EXPECT_EQ(text(main), L"Kestomar: earlier");
    EXPECT_TRUE(isVisible(options));

    pressEscape(options);
    waitUntilClosed(options);
    closeAndExpectExit(first, main);
}

TEST_F(InstanceHandoff, AForeignSignatureGetsZeroAndTheErrorBox) {
    const auto path = temp.writeFile(L"p.vlpj", Project).wstring();
    auto first = AppProcess::start({}, temp.path());
    HWND main = first.mainWindow();
    std::vector<wchar_t> block(path.begin(), path.end());
    block.insert(block.end(), {L'\0', L'\0'});
    const DWORD bytes = static_cast<DWORD>(block.size() * sizeof(wchar_t));

    for (ULONG_PTR word : {ULONG_PTR{0}, ULONG_PTR{core::CopyDataSignature} + 1,
                           ULONG_PTR{core::CopyDataSignature} | (ULONG_PTR{1} << 40)}) {
        SCOPED_TRACE(word);
        LRESULT result = -1;
        std::thread sender([&] { result = sendCopyData(main, word, block.data(), bytes); });
        const auto box = waitForMessageBox(first);
        EXPECT_EQ(box.caption, L"Veltrane");
        EXPECT_EQ(box.text, L"Invalid data structure passed in WM_COPYDATA.");
        answer(box, IDOK);
        sender.join();
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(rootText(main), L"");

    // The genuine signature with the same block is accepted.
    EXPECT_EQ(sendCopyData(main, core::CopyDataSignature, block.data(), bytes), 1);
    EXPECT_EQ(rootText(main), L"C:\\Handed Over");
    closeAndExpectExit(first, main);
}

TEST_F(InstanceHandoff, MalformedPayloadsAreReadWithinTheirCountOrRefused) {
    const auto path = temp.writeFile(L"p.vlpj", Project).wstring();
    auto first = AppProcess::start({}, temp.path());
    HWND main = first.mainWindow();
    const DWORD pathBytes = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    std::vector<wchar_t> block(path.begin(), path.end());
    block.push_back(L'\0');

    // Readable but incomplete: accepted, nothing opened, nothing shown.
    EXPECT_EQ(sendCopyData(main, core::CopyDataSignature, block.data(), pathBytes), 1);      // no NUL
    EXPECT_EQ(sendCopyData(main, core::CopyDataSignature, block.data(), pathBytes + 1), 1);  // odd count
    EXPECT_EQ(sendCopyData(main, core::CopyDataSignature, nullptr, 0), 1);                   // empty
    expectNoMessageBox(first);
    EXPECT_EQ(rootText(main), L"");

    // Far larger than any command line: refused without being read.
    std::vector<char> huge(core::MaxCommandLineBlockBytes + 2, 'x');
    LRESULT result = -1;
    std::thread sender([&] {
        result = sendCopyData(main, core::CopyDataSignature, huge.data(), static_cast<DWORD>(huge.size()));
    });
    const auto box = waitForMessageBox(first);
    EXPECT_EQ(box.text, L"Invalid data structure passed in WM_COPYDATA.");
    answer(box, IDOK);
    sender.join();
    EXPECT_EQ(result, 0);

    // Still working: the last string needs no final empty string.
    EXPECT_EQ(sendCopyData(main, core::CopyDataSignature, block.data(), pathBytes + 2), 1);
    EXPECT_EQ(rootText(main), L"C:\\Handed Over");
    closeAndExpectExit(first, main);
}

// A window of the same class that refuses the payload stands in for an
// instance that cannot be activated.
TEST_F(InstanceHandoff, ARefusedHandoffIsReportedBySecondProcessWhichStillEndsWithZero) {
    deleteSettings();
    // It answers on a thread of its own, as a running program would.
    std::atomic<HWND> refuser{nullptr};
    std::atomic<DWORD> refuserThread{0};
    std::thread owner([&] {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = ui::InstanceWindowClassName;
        ::RegisterClassExW(&wc);
        HWND window = ::CreateWindowExW(0, ui::InstanceWindowClassName, L"not Kestomar", WS_OVERLAPPED, 0, 0, 10,
                                        10, nullptr, nullptr, wc.hInstance, nullptr);
        refuserThread = ::GetCurrentThreadId();
        refuser = window;
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
        ::DestroyWindow(window);
    });
    require([&] { return refuser != nullptr; }, L"the stand-in window");
    const auto tempFiles = listFilesInTemp();

    auto second = AppProcess::launch({{L"C:\\any.vlpj"}, {}, {}});
    const auto box = waitForMessageBox(second);
    EXPECT_EQ(box.caption, L"Information");
    EXPECT_EQ(box.text, L"Unable to activate existing application instance");
    EXPECT_EQ(box.buttonIds(), std::vector<int>{IDOK});
    // Centered on the screen: no window of that process exists to center on.
    RECT rect{};
    ::GetWindowRect(box.hwnd, &rect);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR((rect.left + rect.right) / 2, screenWidth / 2, 2);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, screenHeight / 2, 2);
    EXPECT_TRUE(topLevelWindows(second.pid(), ui::InstanceWindowClassName).empty());
    answer(box, IDOK);
    EXPECT_EQ(second.waitForExit(), 0u);

    // Without arguments nothing is handed over, so nothing can be refused.
    auto third = AppProcess::launch({{}, {}, {}});
    EXPECT_EQ(third.waitForExit(), 0u);

    ::PostThreadMessageW(refuserThread, WM_QUIT, 0, 0);
    owner.join();
    EXPECT_FALSE(keyExists(SettingsKey));  // neither process touched a setting
    EXPECT_EQ(listFilesInTemp(), tempFiles);
}

// A relative path names a file in the folder of the start that was given it,
// whether that start becomes the instance or hands over to one running from
// another folder; the settings name the file by its full path.
TEST_F(InstanceHandoff, ARelativeProjectPathNamesTheFileInTheFolderOfItsStart) {
    const auto weekly = temp.writeFile(L"projects\\weekly.vlpj", Project).wstring();
    const auto elsewhere = temp.makeFolder(L"elsewhere");
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "the first instance");
        std::optional<AppProcess> running;
        if (handedOver) {
            running.emplace(AppProcess::start({}, elsewhere));
            auto second = AppProcess::launch({{L"weekly.vlpj"}, temp / L"projects", {}});
            EXPECT_EQ(second.waitForExit(), 0u);
        } else {
            running.emplace(AppProcess::start({L"weekly.vlpj"}, temp / L"projects"));
        }
        HWND main = running->mainWindow();
        require([&] { return text(main) == L"Kestomar: weekly"; }, L"the project in the folder of the start");
        EXPECT_EQ(rootText(main), L"C:\\Handed Over");
        EXPECT_EQ(readValue(SettingsKey, L"ProjectPath").value().string(), weekly);
        EXPECT_EQ(readValue(SettingsKey, L"RecentProjects").value().string(), weekly);
        closeWindow(main);
        EXPECT_EQ(running->waitForExit(), 0u);
        deleteSettings();
        plantUsableCopyToolPath();
    }
}

// The instance is on its way out, its save question waiting: the project
// handed over now comes too late for it, and the start that handed it over
// waits for it to go and opens the project as the next instance.
TEST_F(InstanceHandoff, AProjectHandedOverOnTheWayOutOpensInTheNextInstance) {
    const auto earlier = temp.writeFile(L"earlier.vlpj", "[Root]\r\nRootDirectory=C:\\Before\r\n").wstring();
    const auto handed = temp.writeFile(L"handed.vlpj", Project).wstring();
    auto first = AppProcess::start({earlier}, temp.path());
    HWND main = first.mainWindow();
    setText(control(main, ids::RootPath), L"unsaved edit");
    command(main, ids::MenuExit);
    const MessageBoxInfo question = waitForMessageBox(first);
    EXPECT_EQ(question.text, L"Save changes to project \"earlier\"?");

    auto second = AppProcess::launch({{handed}, temp.path(), {}});
    EXPECT_FALSE(waitFor([&] { return !second.isRunning(); }, 1s)) << "the second start waits for the first to go";
    EXPECT_TRUE(topLevelWindows(second.pid(), ui::InstanceWindowClassName).empty());
    answer(question, IDNO);
    EXPECT_EQ(first.waitForExit(), 0u);

    HWND next = second.waitForMainWindow();
    require([&] { return text(next) == L"Kestomar: handed"; }, L"the handed-over project in the next instance");
    EXPECT_EQ(rootText(next), L"C:\\Handed Over");
    expectNoMessageBox(second);
    closeWindow(next);
    EXPECT_EQ(second.waitForExit(), 0u);
}

}  // namespace
