// The copy tool's setting from the outside: the start-up check, the settings
// dialog it opens once, and what OK, Cancel and browsing store.
#include <windows.h>

#include "shared/DefaultInstall.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/settingsForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

const std::wstring& DefaultPath = testshared::DefaultToolPath;

// No tool path is planted here, unlike in the main window's tests: each test sets the stored value
// or the installed tool itself, since the start-up check is what is being tested.
class Settings : public Scenario {
protected:
    // An empty optional means that the value is absent, which the tests keep apart from a stored
    // empty string: Cancel leaves the first, OK on an empty box the second.
    static std::optional<RegistryValue> stored() { return readValue(SettingsKey, L"ExecutablePath"); }
    static HWND box(HWND dialog) { return control(dialog, ui::SettingsIds::Executable); }
    // The dialog's activation runs just after it shows: give it that moment.
    static void settle() {
        // The condition is never true, so this waits out the full 300 ms; its result means
        // nothing.
        waitFor([] { return false; }, 300ms);
    }

    testshared::DefaultInstall tool;
};

// With no value stored but the tool at its default place, the check fills in the path itself, and
// no settings window may be open afterwards.
TEST_F(Settings, FirstStartWithTheToolInstalledStoresItsPathWithoutAsking) {
    ASSERT_TRUE(tool.install());
    auto app = AppProcess::start({}, temp.path());
    require([&] { return stored().has_value(); }, L"the path stored");
    EXPECT_EQ(stored()->string(), DefaultPath);
    EXPECT_TRUE(topLevelWindows(app.pid(), ui::SettingsWindowClassName).empty());
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST_F(Settings, FirstStartWithoutTheToolAsksOnceAndCancelLeavesTheValueAbsent) {
    auto app = AppProcess::start({}, temp.path());
    HWND dialog = waitForWindow(app.mainWindow(), L"Settings");
    settle();
    EXPECT_EQ(text(box(dialog)), L"");
    click(dialog, IDCANCEL);
    waitUntilClosed(dialog);
    EXPECT_FALSE(stored().has_value());
    EXPECT_TRUE(app.isRunning());
    // The wait is expected to fail: it watches for a whole second and passes when no settings
    // window has turned up.
    EXPECT_FALSE(waitFor([&] { return !topLevelWindows(app.pid(), ui::SettingsWindowClassName).empty(); }, 1s))
        << "the dialog opened again";
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

// The file tool1.exe matches both tool*.exe and tool?.exe, so a file search that expands wildcards
// would wrongly find the path usable. The third value exists under its exact name but is a folder,
// which catches a test for mere existence.
TEST_F(Settings, UnusableStoredPathsAskWithAnEmptyBoxAndOkStoresTheBoxAsItIs) {
    const auto directory = temp.makeFolder(L"tool.exe");
    temp.writeFile(L"tool1.exe", "MZ");
    for (const std::wstring& value : {(temp / L"tool*.exe").wstring(), (temp / L"tool?.exe").wstring(),
                                      directory.wstring()}) {
        SCOPED_TRACE(narrow(value));
        writeString(SettingsKey, L"ExecutablePath", value);
        auto app = AppProcess::start({}, temp.path());
        HWND dialog = waitForWindow(app.mainWindow(), L"Settings");
        settle();
        EXPECT_EQ(text(box(dialog)), L"");
        click(dialog, IDOK);  // an empty box stores the empty string
        waitUntilClosed(dialog);
        ASSERT_TRUE(stored().has_value());
        // The type is checked as well as the text: the value must now be a real empty string, not
        // the old path and not absent.
        EXPECT_EQ(stored()->type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(stored()->string(), L"");
        closeWindow(app.mainWindow());
        app.waitForExit();
    }
}

// Both files exist, so the start-up check accepts the planted path and the dialog is opened from
// the menu instead.
TEST_F(Settings, BrowsingThenCancelStoresNothing) {
    const auto planted = temp.writeFile(L"planted.exe", "MZ");
    const auto chosen = temp.writeFile(L"chosen.exe", "MZ");
    writeString(SettingsKey, L"ExecutablePath", planted.wstring());
    auto app = AppProcess::start({}, temp.path());
    command(app.mainWindow(), ids::MenuSettings);
    HWND dialog = waitForWindow(app.mainWindow(), L"Settings");
    settle();
    EXPECT_EQ(text(box(dialog)), planted.wstring());

    click(dialog, ui::SettingsIds::Browse);
    FileDialog files = waitForFileDialog(dialog);
    EXPECT_EQ(files.title, L"Select Teracopy Executable");
    choosePath(files, chosen.wstring());
    waitUntilClosed(files.hwnd);
    // The chosen path has reached the box but not the registry; storing is left to OK, which is
    // why Cancel can still drop it.
    EXPECT_EQ(text(box(dialog)), chosen.wstring());
    click(dialog, IDCANCEL);
    waitUntilClosed(dialog);
    EXPECT_EQ(stored()->string(), planted.wstring());
    closeWindow(app.mainWindow());
    app.waitForExit();
}

TEST_F(Settings, AWronglyTypedValueIsReportedAndTheDialogStaysOpenWithAnEmptyBox) {
    // A DWORD where a string is expected makes reading the value fail, which differs from both an
    // absent value and an unusable path.
    writeDword(SettingsKey, L"ExecutablePath", 1);
    auto app = AppProcess::start({}, temp.path());
    MessageBoxInfo error = waitForMessageBox(app);
    EXPECT_EQ(error.caption, L"Veltrane");
    EXPECT_EQ(error.text, L"Invalid data type for 'ExecutablePath'");
    answer(error, IDOK);
    EXPECT_TRUE(topLevelWindows(app.pid(), ui::SettingsWindowClassName).empty());  // the check stopped there

    command(app.mainWindow(), ids::MenuSettings);
    HWND dialog = waitForWindow(app.mainWindow(), L"Settings");
    // Opening the dialog reads the same value again, so the error is reported a second time, now
    // looked for as a box of the dialog.
    MessageBoxInfo again = waitForMessageBox(dialog);
    EXPECT_EQ(again.text, L"Invalid data type for 'ExecutablePath'");
    answer(again, IDOK);
    EXPECT_TRUE(isVisible(dialog));
    EXPECT_EQ(text(box(dialog)), L"");
    click(dialog, IDOK);
    waitUntilClosed(dialog);
    // OK replaces the DWORD with a string value, so the type error does not outlast the dialog.
    EXPECT_EQ(stored()->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored()->string(), L"");
    closeWindow(app.mainWindow());
    app.waitForExit();
}

}  // namespace
