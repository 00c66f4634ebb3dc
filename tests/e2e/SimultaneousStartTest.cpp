// Several project files opened at once from Explorer: one start of Kestomar
// per file, all at the same moment. Exactly one becomes the instance; every
// other hands its project over to it and ends.
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "app/AppSingleInstance.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

constexpr int Starts = 8;
// Before the starts took turns, 8 at once often gave two or more windows;
// five trials then failed most runs (docs/measurements.md).
constexpr int Trials = 5;

std::wstring projectRoot(int index) { return L"C:\\Root " + std::to_wstring(index); }

// The lock's name as Kestomar makes it: the prefix, then the user's SID.
std::wstring startLockName() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) throw HarnessError(lastErrorText(L"token"));
    std::vector<void*> buffer(256);
    DWORD size = 0;
    const BOOL read = ::GetTokenInformation(token, TokenUser, buffer.data(),
                                            static_cast<DWORD>(buffer.size() * sizeof(void*)), &size);
    ::CloseHandle(token);
    wchar_t* sid = nullptr;
    if (!read || !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid))
        throw HarnessError(lastErrorText(L"the user's SID"));
    std::wstring name = app::StartLockNamePrefix + std::wstring(sid);
    ::LocalFree(sid);
    return name;
}

// Another start holding the lock, on a thread of this process: it takes the
// lock and either keeps it until told, or ends without releasing it, as a
// start that crashed would.
class LockHolder {
public:
    explicit LockHolder(bool abandon) {
        HANDLE taken = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, abandon, taken] {
            HANDLE mutex = ::CreateMutexW(nullptr, FALSE, startLockName().c_str());
            ::WaitForSingleObject(mutex, INFINITE);
            ::SetEvent(taken);
            if (!abandon) {
                ::WaitForSingleObject(done_, INFINITE);
                ::ReleaseMutex(mutex);
            }
            ::CloseHandle(mutex);
        });
        ::WaitForSingleObject(taken, 10000);
        ::CloseHandle(taken);
        if (abandon) thread_.join();  // ended while holding it: the lock is abandoned
    }
    ~LockHolder() {
        ::SetEvent(done_);
        if (thread_.joinable()) thread_.join();
        ::CloseHandle(done_);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    HANDLE done_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread thread_;
};

class SimultaneousStarts : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        plantUsableCopyToolPath();
        for (int i = 0; i < Starts; ++i) {
            const std::string root = "C:\\Root " + std::to_string(i);
            projects.push_back(temp.writeFile(L"p" + std::to_wstring(i) + L".vlpj",
                                              "[Root]\r\nRootDirectory=" + root + "\r\n[Source]\r\ns0=A\r\n")
                                   .wstring());
        }
    }
    std::vector<std::wstring> projects;
};

TEST_F(SimultaneousStarts, EightAtOnceMakeOneWindowThatShowsOneOfTheirProjects) {
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial + 1));
        const auto tempFiles = listFilesInTemp();
        std::vector<std::unique_ptr<AppProcess>> starts;
        for (const auto& project : projects)
            starts.push_back(std::make_unique<AppProcess>(AppProcess::launch({{project}, temp.path(), {}})));
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(), [](const auto& start) { return start->isRunning(); });
        };
        // Two instances would both run on: this is where a second one fails.
        if (!waitFor([&] { return running() <= 1; }, 20s)) {
            std::size_t windows = 0;
            for (const auto& start : starts) windows += topLevelWindows(start->pid(), ui::InstanceWindowClassName).size();
            FAIL() << running() << " of the starts still run after 20 s, with " << windows << " main windows";
        }
        ASSERT_EQ(running(), 1);
        AppProcess* instance = nullptr;
        for (const auto& start : starts) {
            if (start->isRunning()) instance = start.get();
            else EXPECT_EQ(start->waitForExit(), 0u);
        }
        HWND main = instance->waitForMainWindow();
        EXPECT_EQ(topLevelWindows(instance->pid(), ui::InstanceWindowClassName).size(), 1u);
        expectNoMessageBox(*instance);

        // Each handoff replaces the open project, so any of the eight may be
        // the one shown; its name and its root must belong together.
        const std::wstring caption = text(main);
        int shown = 0;
        while (shown < Starts && caption != L"Kestomar: p" + std::to_wstring(shown)) ++shown;
        ASSERT_LT(shown, Starts) << narrow(caption);
        EXPECT_EQ(text(control(main, ids::RootPath)), projectRoot(shown));

        closeWindow(main);
        EXPECT_EQ(instance->waitForExit(), 0u);
        EXPECT_EQ(listFilesInTemp(), tempFiles);  // one list file was made, and it went with its instance
    }
}

// A start that crashed while holding the lock must not keep the program from
// starting: the lock it left counts as free.
TEST_F(SimultaneousStarts, ALockLeftByACrashedStartIsTakenAtOnce) {
    LockHolder crashed(true);
    const auto started = std::chrono::steady_clock::now();
    auto first = AppProcess::start({projects[0]}, temp.path());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(app::StartLockTimeoutMs));
    HWND main = first.mainWindow();

    // And the lock still keeps starts in turn: the next one hands over.
    auto second = AppProcess::launch({{projects[1]}, {}, {}});
    EXPECT_EQ(second.waitForExit(), 0u);
    EXPECT_EQ(text(control(main, ids::RootPath)), projectRoot(1));
    EXPECT_EQ(topLevelWindows(first.pid(), ui::InstanceWindowClassName).size(), 1u);
    closeWindow(main);
    EXPECT_EQ(first.waitForExit(), 0u);
}

// A start that holds the lock for longer than the others wait, and makes no
// window, has hung: a start behind it says so instead of becoming a second
// instance beside it.
TEST_F(SimultaneousStarts, AStartThatNeverMakesItsWindowIsWaitedForOnlySoLong) {
    const auto tempFiles = listFilesInTemp();
    LockHolder hung(false);
    auto second = AppProcess::launch({{projects[0]}, {}, {}});
    const auto box = waitForMessageBox(second, Timeout(app::StartLockTimeoutMs) + DefaultTimeout);
    EXPECT_EQ(box.caption, L"Information");
    EXPECT_EQ(box.text, L"Unable to activate existing application instance");
    EXPECT_TRUE(topLevelWindows(second.pid(), ui::InstanceWindowClassName).empty());
    answer(box, IDOK);
    EXPECT_EQ(second.waitForExit(), 0u);
    EXPECT_EQ(listFilesInTemp(), tempFiles);
}

// The first start has made its window but waits in a box at start-up (a file
// it cannot open as a project). A start meanwhile hands its project over at
// once rather than after the lock's wait, and the hand-over does not show the
// window before the start has placed and laid it out.
TEST_F(SimultaneousStarts, AStartWhileTheFirstWaitsInABoxHandsOverAtOnce) {
    const auto notAProject = temp.writeFile(L"notes.txt", "some text").wstring();
    auto first = AppProcess::launch({{notAProject}, {}, {}});
    const auto box = waitForMessageBox(first);
    EXPECT_EQ(box.text, L"Invalid project file extension: \".txt\"");

    const auto handedAt = std::chrono::steady_clock::now();
    auto second = AppProcess::launch({{projects[0]}, {}, {}});
    EXPECT_EQ(second.waitForExit(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - handedAt, std::chrono::milliseconds(app::StartLockTimeoutMs / 2))
        << "the second start waited for the lock";
    EXPECT_TRUE(topLevelWindows(first.pid(), ui::InstanceWindowClassName).empty())
        << "the window was shown before its start-up was over";

    answer(box, IDOK);
    HWND main = first.waitForMainWindow();
    require([&] { return text(control(main, ids::RootPath)) == projectRoot(0); }, L"the handed-over project");
    expectNoMessageBox(first);
    closeWindow(main);
    EXPECT_EQ(first.waitForExit(), 0u);
}

}  // namespace
