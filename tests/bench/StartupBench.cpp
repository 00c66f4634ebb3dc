// Start-up: from creating the process until its main window is shown and the
// process waits for input, for Kestomar.exe and for a minimal window program
// with the same libraries (minimal_window.exe), both as shipped: the copies in
// startup\ beside this program, without debug information. Each program
// is closed through its window and waited for before the next start, so the
// one-instance rule never sees a running Kestomar.
//
// Both programs load the same system DLLs before their window shows (a
// +loaddll trace): what Kestomar adds is its own start's work (menu, status
// bar, its controls, the settings, the session's list file).
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "BenchReport.h"
#include "BenchSession.h"
#include "core/CopyRun.h"
#include "win/Registry.h"
#include "win/Settings.h"
#include "win/UniqueHandle.h"

namespace {

std::filesystem::path OwnFolder() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

struct Search {
    DWORD process;
    HWND found;
};

HWND VisibleWindowOf(DWORD process) {
    Search search{process, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s->process || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Start to idle main window; the program is closed again outside the time.
double StartUp(const std::filesystem::path& program) {
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    const auto start = bench::Clock::now();
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info))
        throw std::runtime_error("CreateProcess failed");
    win::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
    ::WaitForInputIdle(info.hProcess, 20000);
    HWND window = VisibleWindowOf(info.dwProcessId);
    // Idle can come before the window shows when start-up pumps messages
    // early; then wait for the window itself, sleeping between looks.
    for (int i = 0; !window && i < 20000; ++i) {
        ::Sleep(1);
        window = VisibleWindowOf(info.dwProcessId);
    }
    const double elapsed = bench::Milliseconds(bench::Clock::now() - start);
    if (!window) throw std::runtime_error("no window");
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(info.hProcess, 20000) != WAIT_OBJECT_0) throw std::runtime_error("did not end");
    return elapsed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 11;
    const std::filesystem::path folder = OwnFolder() / L"startup";
    // A usable copy tool setting and no project to reopen, so that start-up
    // opens no dialog and reads no project; put back what was there.
    const std::wstring key = win::SettingsKey;
    const std::filesystem::path tool = std::filesystem::temp_directory_path() / L"kestomar-startup-bench.exe";
    std::ofstream(tool).flush();
    const bench::KeptSettings kept{win::SettingName::ExecutablePath, win::SettingName::ProjectPath};
    win::WriteRegString(HKEY_CURRENT_USER, key, win::SettingName::ExecutablePath, tool.wstring());
    win::WriteRegString(HKEY_CURRENT_USER, key, win::SettingName::ProjectPath, L"");

    StartUp(folder / L"Kestomar.exe");  // the first start of a program pays for loading it from disk
    StartUp(folder / L"minimal_window.exe");
    bench::Compare(
        "start-up to idle main window", 1, runs, [&] { return StartUp(folder / L"Kestomar.exe"); },
        [&] { return StartUp(folder / L"minimal_window.exe"); });

    std::error_code ignored;
    std::filesystem::remove(tool, ignored);
    return 0;
}
