// The about box and the web links of the real program.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "BuildInfo.h"
#include "shared/BrowserLog.h"
#include "support/Scenario.h"
#include "ui/aboutForm.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

std::string ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The FileVersion string of the executable's first translation, read by the test itself.
std::wstring fileVersionOf(const std::wstring& path) {
    DWORD ignored = 0;
    std::vector<BYTE> data(::GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (data.empty() || !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        throw HarnessError(L"no version resource in " + path);
    WORD* translation = nullptr;
    UINT length = 0;
    ::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length);
    wchar_t query[64];
    swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
    wchar_t* version = nullptr;
    ::VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&version), &length);
    return version;
}

class AboutBox : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        plantUsableCopyToolPath();
    }
    static void clickLabel(HWND label) {
        ::PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
};

TEST_F(AboutBox, ShowsTheProgramsVersionAndClosesWithEsc) {
    auto app = AppProcess::start({}, temp.path());
    HWND main = app.mainWindow();
    command(main, ids::MenuAbout);
    HWND about = waitForWindow(main, L"About");
    const std::wstring version = fileVersionOf(kestomarPath().wstring());
    EXPECT_EQ(version, L"" KESTOMAR_VERSION_TEXT);
    require([&] { return text(control(about, ui::AboutIds::Version)) == L"Version " + version; },
            L"the version label");
    EXPECT_EQ(text(control(about, ui::AboutIds::Close)), L"&Close");
    EXPECT_FALSE(isEnabled(main));  // modal

    pressEscape(about);
    waitUntilClosed(about);
    EXPECT_TRUE(isEnabled(main));
    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST_F(AboutBox, LinksOpenTheirPagesEveryTime) {
    testshared::BrowserLog log;
    auto app = AppProcess::start({}, temp.path());
    HWND main = app.mainWindow();

    command(main, ids::MenuAbout);
    HWND about = waitForWindow(main, L"About");
    HWND copyright = control(about, ui::AboutIds::Copyright);
    clickLabel(copyright);
    clickLabel(copyright);
    EXPECT_EQ(log.waitFor(2), (std::vector<std::string>{ascii(KESTOMAR_PRODUCT_PAGE_URL),
                                                         ascii(KESTOMAR_PRODUCT_PAGE_URL)}));
    click(about, ui::AboutIds::Close);
    waitUntilClosed(about);

    // F1 through the program's own message loop, then Help > Documentation.
    postKey(main, VK_F1);
    command(main, ids::MenuDocumentation);
    auto opened = log.waitFor(4);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), ascii(KESTOMAR_DOCUMENTATION_URL)), 2);
    EXPECT_EQ(opened.size(), 4u);
    expectNoMessageBox(app);

    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

}  // namespace
