// The setup program installed, used through the shell and removed, silently,
// as a user or an administrator's script does it.
#include <windows.h>

#include "BuildInfo.h"
#include "Setup.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "win/UniqueHandle.h"

using namespace e2e;
using namespace install;

namespace {

const std::string Photos = "[Root]\r\nRootDirectory=C:\\Photos\r\n[Source]\r\ns0=Family\r\n";
const std::string Music = "[Root]\r\nRootDirectory=C:\\Music\r\n[Source]\r\ns0=Live\r\n";

std::wstring wide(const char* text) { return {text, text + std::char_traits<char>::length(text)}; }

// A program started by the shell: this test holds no handle of it, so it is
// found by its window and ended if a failed test leaves it running.
class ShellStarted {
public:
    explicit ShellStarted(HWND main) : main_(main) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(main, &pid);
        pid_ = pid;
        process_.reset(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid));
    }
    ~ShellStarted() {
        if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.get(), 1);
            ::WaitForSingleObject(process_.get(), 5000);
        }
    }
    ShellStarted(const ShellStarted&) = delete;
    ShellStarted& operator=(const ShellStarted&) = delete;

    HWND main() const { return main_; }
    DWORD pid() const { return pid_; }
    bool ended() const { return process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }

private:
    HWND main_;
    DWORD pid_ = 0;
    win::UniqueKernelHandle process_;
};

class Installer : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        removeLeftovers();
    }
    void TearDown() override {
        removeLeftovers();
        Scenario::TearDown();
    }

    static std::wstring uninstallValue(const wchar_t* name) {
        return readString(HKEY_CURRENT_USER, UninstallKey, name).value_or(L"(absent)");
    }

    // What Explorer does on a double-click: the shell looks the file's type up
    // and runs its "open" command. cmd's start goes the same way.
    static void doubleClick(const std::filesystem::path& file) {
        const DWORD code = runAndWait(L"cmd.exe /c start \"\" " + quoteArgument(file.wstring()));
        if (code != 0) throw HarnessError(L"start refused " + file.wstring() + L": " + std::to_wstring(code));
    }

    static HWND findMain() { return ::FindWindowW(ui::InstanceWindowClassName, nullptr); }
    static std::wstring rootText(HWND main) { return text(control(main, ui::MainIds::RootPath)); }
};

TEST_F(Installer, InstallsPerUserOpensProjectsByDoubleClickAndUninstallsKeepingSettings) {
    const auto setup = fromBuild(KESTOMAR_SETUP_PATH);
    ASSERT_EQ(installSilently(setup), 0u);

    // The files, where a user's programs go, and the Start-menu shortcut.
    const auto exe = installedExe();
    EXPECT_TRUE(std::filesystem::exists(exe));
    EXPECT_TRUE(std::filesystem::exists(installFolder() / L"Uninstall.exe"));
    EXPECT_EQ(fileVersion(exe), wide(KESTOMAR_VERSION_TEXT));
    EXPECT_TRUE(readBytes(exe) == readBytes(fromBuild(KESTOMAR_STRIPPED_EXE_PATH))) << "not the release exe";
    EXPECT_EQ(shortcutTarget(startMenuShortcut()), exe);

    // The installed-programs entry.
    const std::wstring quotedExe = L"\"" + exe.wstring() + L"\"";
    const std::wstring uninstaller = L"\"" + (installFolder() / L"Uninstall.exe").wstring() + L"\"";
    EXPECT_EQ(uninstallValue(L"DisplayName"), L"Kestomar");
    EXPECT_EQ(uninstallValue(L"DisplayVersion"), wide(KESTOMAR_VERSION_TEXT));
    EXPECT_EQ(uninstallValue(L"Publisher"), L"Quorvane");
    EXPECT_EQ(uninstallValue(L"DisplayIcon"), quotedExe + L",0");
    EXPECT_EQ(uninstallValue(L"UninstallString"), uninstaller);
    EXPECT_EQ(uninstallValue(L"QuietUninstallString"), uninstaller + L" /S");
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, UninstallKey));  // per user: nothing machine-wide

    // The project file type, per user, exactly as written.
    EXPECT_EQ(readString(HKEY_CURRENT_USER, ExtensionKey, L""), L"Quorvane.Kestomar.Project");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, std::wstring(ProgIdKey) + L"\\DefaultIcon", L""), quotedExe + L",0");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, std::wstring(ProgIdKey) + L"\\shell\\open\\command", L""),
              quotedExe + L" \"%1\"");
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, ExtensionKey));

    // Windows merges HKCU\Software\Classes into HKEY_CLASSES_ROOT for the user;
    // Wine 8's shell reads only the machine-wide classes when it resolves an
    // association ("no application associated" with the per-user keys alone).
    // So the keys checked above are copied there, as Windows would see them.
    copyToMachine(ExtensionKey);
    copyToMachine(ProgIdKey);

    // No Kestomar running: the double-click starts the installed one on the project.
    plantUsableCopyToolPath();
    const auto photos = temp.writeFile(L"Photos.vlpj", Photos);
    const auto music = temp.writeFile(L"My Music.vlpj", Music);
    ASSERT_EQ(findMain(), nullptr);
    doubleClick(photos);
    HWND window = nullptr;
    require([&] { return (window = findMain()) != nullptr && text(window) == L"Kestomar: Photos"; },
            L"Kestomar started on Photos.vlpj");
    ShellStarted first(window);
    EXPECT_EQ(processImage(first.pid()), exe);
    EXPECT_EQ(rootText(first.main()), L"C:\\Photos");

    // One running: the second double-click hands the project over and ends.
    doubleClick(music);
    require([&] { return text(first.main()) == L"Kestomar: My Music"; }, L"My Music.vlpj handed over");
    EXPECT_EQ(rootText(first.main()), L"C:\\Music");
    require([] { return processesNamed(L"Kestomar.exe").size() == 1; }, L"the second Kestomar ended");
    EXPECT_EQ(processesNamed(L"Kestomar.exe"), std::vector<DWORD>{first.pid()});

    closeWindow(first.main());
    require([&] { return first.ended(); }, L"Kestomar closed");
    deleteTree(HKEY_LOCAL_MACHINE, ExtensionKey);
    deleteTree(HKEY_LOCAL_MACHINE, ProgIdKey);

    // Silent uninstall: what setup made is gone; settings and projects stay.
    uninstallSilently();
    EXPECT_FALSE(std::filesystem::exists(installFolder()));
    EXPECT_FALSE(std::filesystem::exists(startMenuShortcut()));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, UninstallKey));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, ExtensionKey));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, ProgIdKey));
    EXPECT_EQ(readString(HKEY_CURRENT_USER, SettingsKey, L"ProjectPath"), music.wstring());
    EXPECT_TRUE(std::filesystem::exists(photos));
    EXPECT_TRUE(std::filesystem::exists(music));
}

TEST_F(Installer, UpgradeReplacesTheOlderVersionInOneEntry) {
    ASSERT_EQ(installSilently(fromBuild(KESTOMAR_OLDER_SETUP_PATH)), 0u);
    ASSERT_EQ(uninstallValue(L"DisplayVersion"), L"0.9.0.0");
    const auto older = readBytes(installedExe());

    ASSERT_EQ(installSilently(fromBuild(KESTOMAR_SETUP_PATH)), 0u);
    int entries = 0;
    for (const auto& key : subkeys(HKEY_CURRENT_USER, UninstallRoot))
        if (readString(HKEY_CURRENT_USER, std::wstring(UninstallRoot) + L"\\" + key, L"DisplayName") == L"Kestomar")
            ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(uninstallValue(L"DisplayVersion"), wide(KESTOMAR_VERSION_TEXT));
    const auto newer = readBytes(installedExe());
    EXPECT_FALSE(newer == older) << "the older exe is still installed";
    EXPECT_TRUE(newer == readBytes(fromBuild(KESTOMAR_STRIPPED_EXE_PATH))) << "not the release exe";
}

TEST_F(Installer, UninstallLeavesAFileTypeThatAnotherProgramTookOver) {
    ASSERT_EQ(installSilently(fromBuild(KESTOMAR_SETUP_PATH)), 0u);
    writeString(ExtensionKey, L"", L"Other.Program.Document");

    uninstallSilently();
    EXPECT_EQ(readString(HKEY_CURRENT_USER, ExtensionKey, L""), L"Other.Program.Document");
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, ProgIdKey));
}

TEST_F(Installer, ASilentInstallWhileKestomarRunsFailsAndChangesNothing) {
    ASSERT_EQ(installSilently(fromBuild(KESTOMAR_OLDER_SETUP_PATH)), 0u);
    const auto older = readBytes(installedExe());
    plantUsableCopyToolPath();
    auto running = AppProcess::start({}, {}, DefaultTimeout);

    EXPECT_NE(installSilently(fromBuild(KESTOMAR_SETUP_PATH)), 0u);
    EXPECT_EQ(uninstallValue(L"DisplayVersion"), L"0.9.0.0");
    EXPECT_TRUE(readBytes(installedExe()) == older) << "the installed exe was replaced";
    EXPECT_TRUE(running.isRunning());

    closeWindow(running.mainWindow());
    EXPECT_EQ(running.waitForExit(), 0u);
}

}  // namespace
