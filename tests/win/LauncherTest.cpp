// The copy tool's start through the shell: what it says of a start, and the
// started process kept open until the next one.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "win/Launcher.h"

namespace {

std::wstring CommandProcessor() {
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\cmd.exe";
}

// A started program's ID names the process whose handle the launcher keeps,
// and that handle stays usable after the program has ended, until the next
// start, which a failure also is.
TEST(ShellLauncher, KeepsTheStartedProcessUntilTheNextStartAndReportsAFailureWithItsReason) {
    win::ShellLauncher launcher;
    const core::LaunchOutcome started = launcher.launch(CommandProcessor(), L"/c exit 7");
    ASSERT_TRUE(started.started) << std::filesystem::path(started.failure).string();
    EXPECT_TRUE(started.failure.empty());
    ASSERT_NE(launcher.lastProcess(), nullptr);
    EXPECT_EQ(::GetProcessId(launcher.lastProcess()), started.processId);
    ASSERT_EQ(::WaitForSingleObject(launcher.lastProcess(), 10000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(::GetExitCodeProcess(launcher.lastProcess(), &exitCode));
    EXPECT_EQ(exitCode, 7u);

    const std::filesystem::path notAProgram =
        std::filesystem::temp_directory_path() / (L"kestomar-launcher-" + std::to_wstring(::GetCurrentProcessId()) + L".exe");
    std::ofstream(notAProgram) << "just some text\r\n";
    const core::LaunchOutcome failed = launcher.launch(notAProgram.wstring(), L"");
    std::filesystem::remove(notAProgram);
    EXPECT_FALSE(failed.started);
    EXPECT_EQ(failed.processId, 0u);
    EXPECT_FALSE(failed.failure.empty());
    EXPECT_EQ(launcher.lastProcess(), nullptr) << "the earlier process is no longer held";
}

}  // namespace
