#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <vector>

#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "win/UniqueHandle.h"

namespace e2e {
namespace {

using Startup = Scenario;

TEST_F(Startup, ShowsMainWindowAndEndsWithCodeZeroWhenClosed) {
    auto app = AppProcess::start({}, temp.path());
    EXPECT_EQ(text(app.mainWindow()), L"Kestomar");
    EXPECT_TRUE(isVisible(app.mainWindow()));

    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

bool HasModule(DWORD process, const wchar_t* name) {
    // A failed snapshot is INVALID_HANDLE_VALUE, as for files.
    win::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process));
    MODULEENTRY32W module{sizeof(module)};
    for (bool more = snapshot && ::Module32FirstW(snapshot.get(), &module); more;
         more = ::Module32NextW(snapshot.get(), &module))
        if (::lstrcmpiW(module.szModule, name) == 0) return true;
    return false;
}

// The shell's library costs every start a few milliseconds to load, and a
// start without arguments uses nothing of it until the window is up and idle:
// not even to take dropped files, which the window's style registers it for.
TEST_F(Startup, LoadsTheShellLibraryOnlyWhenSomethingUsesIt) {
    plantUsableCopyToolPath();  // an ordinary start: no settings dialog at activation
    auto app = AppProcess::start({}, temp.path());
    ASSERT_EQ(::WaitForInputIdle(app.handle(), 10000), 0u);
    ASSERT_TRUE(HasModule(app.pid(), L"user32.dll")) << "the module list must be readable";
    EXPECT_FALSE(HasModule(app.pid(), L"shell32.dll"));
    EXPECT_TRUE(::GetWindowLongPtrW(app.mainWindow(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

// A placement value the store cannot read must not lock the user out: one
// error box, then the window opens with the default placement, the way out
// stores a good value over the bad one, and no list file stays behind.
TEST_F(Startup, AWronglyTypedPlacementValueShowsOneBoxThenTheWindowOpens) {
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::vector<std::uint8_t> bytes;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"Left", REG_BINARY, {100, 0, 0, 0}, L"Invalid data type for 'Left'"},
        {L"Top", REG_MULTI_SZ, {'1', 0, 0, 0}, L"Invalid data type for 'Top'"},
        {L"Right", REG_QWORD, {0, 4, 0, 0, 0, 0, 0, 0}, L"Failed to get data for 'Right'"},
        {L"Bottom", REG_BINARY, {1, 2, 3, 4, 5}, L"Failed to get data for 'Bottom'"},
        {L"Maximized", REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}, L"Failed to get data for 'Maximized'"},
        {L"Maximized", REG_BINARY, {1}, L"Invalid data type for 'Maximized'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.message));
        deleteSettings();
        plantUsableCopyToolPath();
        writeRaw(MainFormStateKey, c.name, c.type, c.bytes);
        const auto before = listFilesInTemp();

        auto app = AppProcess::launch({{}, temp.path(), {}});
        const MessageBoxInfo box = waitForMessageBox(app);
        EXPECT_EQ(box.caption, L"Veltrane");
        EXPECT_EQ(box.text, c.message);
        answer(box, IDOK);
        HWND main = app.waitForMainWindow();
        EXPECT_TRUE(isVisible(main));
        EXPECT_FALSE(::IsZoomed(main));
        expectNoMessageBox(app);

        click(main, ui::MainIds::Close);
        EXPECT_EQ(app.waitForExit(), 0u);
        EXPECT_EQ(listFilesInTemp(), before) << "the list file was left behind";
        const auto stored = readValue(MainFormStateKey, c.name);
        ASSERT_TRUE(stored.has_value());
        if (std::wstring(c.name) == L"Maximized")
            EXPECT_EQ(stored->string(), L"0");
        else
            EXPECT_EQ(stored->type, static_cast<DWORD>(REG_DWORD));

        // The next start reads the stored placement without complaint.
        auto again = AppProcess::start({}, temp.path());
        expectNoMessageBox(again, 300ms);
        closeWindow(again.mainWindow());
        EXPECT_EQ(again.waitForExit(), 0u);
    }
}

}  // namespace
}  // namespace e2e
