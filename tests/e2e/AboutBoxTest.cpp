// The about box and the web links of the real program.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "BuildInfo.h"
#include "shared/BrowserLog.h"
#include "support/Scenario.h"
#include "ui/aboutForm.h"
#include "ui/mainForm.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

// Cuts each wide character down to one byte, so it holds for plain ASCII only, such as the web
// addresses compared below.
std::string ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The FileVersion string of the executable's first translation, read by the test itself.
std::wstring fileVersionOf(const std::wstring& path) {
    DWORD ignored = 0;
    // The size is 0 when the file has no version resource. The empty buffer then ends the test
    // below before anything is read into it.
    std::vector<BYTE> data(::GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (data.empty() || !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        throw HarnessError(L"no version resource in " + path);
    WORD* translation = nullptr;
    UINT length = 0;
    ::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length);
    // The strings are filed under language and code page, each as four hexadecimal digits: 0x0409
    // and 0x04B0 give \StringFileInfo\040904b0\FileVersion.
    wchar_t query[64];
    swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
    wchar_t* version = nullptr;
    ::VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&version), &length);
    // The pointer leads into data, which ends with this function, so the text is copied into the
    // returned string here.
    return version;
}

class AboutBox : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        plantUsableCopyToolPath();
    }
    // The messages are posted, not sent, so this returns before the program has handled the click.
    // A caller has to wait for the effect.
    static void clickLabel(HWND label) {
        ::PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
};

// Whether the file's version resource names a FileVersion for its first translation.
bool hasFileVersion(const std::wstring& path) {
    DWORD ignored = 0;
    std::vector<BYTE> data(::GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (data.empty() || !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        return false;
    WORD* translation = nullptr;
    UINT length = 0;
    // A translation is two WORDs, language and code page, so a shorter answer does not count as
    // one.
    return ::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                            &length) &&
           length >= 2 * sizeof(WORD);
}

// A copy of the program whose version resource carries no version: an empty
// VS_VERSION_INFO node in place of the real one.
std::filesystem::path copyWithoutVersion(const std::filesystem::path& folder) {
    const auto copy = folder / L"NoVersion.exe";
    std::filesystem::copy_file(kestomarPath(), copy, std::filesystem::copy_options::overwrite_existing);
    // Resources are stored per language, and one left untouched would still carry the version. US
    // English is listed in advance so that there is something to write even if none is found.
    // Finding it again only writes the same node twice.
    std::vector<WORD> languages = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    // Mapped as data, so none of the copy's code runs. It must be released before the update,
    // which cannot rewrite a file that is still loaded.
    if (HMODULE image = ::LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        ::EnumResourceLanguagesW(
            image, MAKEINTRESOURCEW(16) /* RT_VERSION */, MAKEINTRESOURCEW(VS_VERSION_INFO),
            [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) -> BOOL {
                // The callback captures nothing, as the system takes a plain function, so the list
                // travels through the last parameter.
                reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&languages));
        ::FreeLibrary(image);
    }
    // wLength, wValueLength, wType, L"VS_VERSION_INFO" with its NUL, padding to 32 bits; no value, no children.
    std::vector<WORD> empty = {40, 0, 0};
    for (const wchar_t c : std::wstring(L"VS_VERSION_INFO")) empty.push_back(static_cast<WORD>(c));
    empty.push_back(0);
    empty.push_back(0);
    // FALSE keeps the program's other resources. With TRUE they would all be dropped, and the copy
    // would lose more than its version.
    HANDLE update = ::BeginUpdateResourceW(copy.c_str(), FALSE);
    if (!update) throw HarnessError(lastErrorText(L"Cannot update " + copy.wstring()));
    for (WORD language : languages)
        ::UpdateResourceW(update, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(VS_VERSION_INFO), language, empty.data(),
                          static_cast<DWORD>(empty.size() * sizeof(WORD)));
    // The changes reach the file only here, and FALSE means write them rather than discard them.
    if (!::EndUpdateResourceW(update, FALSE)) throw HarnessError(lastErrorText(L"Cannot write " + copy.wstring()));
    // Proves the preparation worked, so that a failure in the test below points to the about box
    // and not to this copy.
    if (hasFileVersion(copy.wstring())) throw HarnessError(L"the copy still carries a version");
    return copy;
}

TEST_F(AboutBox, WithoutAVersionResourceTheVersionIsValueNotAvailable) {
    auto app = AppProcess::launch({{}, temp.path(), copyWithoutVersion(temp.path())});
    HWND main = app.waitForMainWindow();
    command(main, ids::MenuAbout);
    HWND about = waitForWindow(main, L"About");
    require([&] { return text(control(about, ui::AboutIds::Version)) == L"Version Value Not Available"; },
            L"the version label to say the value is not available");
    pressEscape(about);
    waitUntilClosed(about);
    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

TEST_F(AboutBox, ShowsTheProgramsVersionAndClosesWithEsc) {
    auto app = AppProcess::start({}, temp.path());
    HWND main = app.mainWindow();
    command(main, ids::MenuAbout);
    HWND about = waitForWindow(main, L"About");
    const std::wstring version = fileVersionOf(kestomarPath().wstring());
    // The empty wide literal joins the macro's text into one wide literal. With the label compared
    // next, the build's constant, the executable's resource and the window have to agree.
    EXPECT_EQ(version, L"" KESTOMAR_VERSION_TEXT);
    require([&] { return text(control(about, ui::AboutIds::Version)) == L"Version " + version; },
            L"the version label");
    EXPECT_EQ(text(control(about, ui::AboutIds::Close)), L"&Close");
    EXPECT_FALSE(isEnabled(main));  // modal

    pressEscape(about);
    waitUntilClosed(about);
    // The main window was disabled while the box was open and has to be usable again once it has
    // closed.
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
    // Two clicks in a row must open the page twice: a link is not used up by its first click.
    clickLabel(copyright);
    clickLabel(copyright);
    EXPECT_EQ(log.waitFor(2), (std::vector<std::string>{ascii(KESTOMAR_PRODUCT_PAGE_URL),
                                                        ascii(KESTOMAR_PRODUCT_PAGE_URL)}));
    click(about, ui::AboutIds::Close);
    waitUntilClosed(about);

    // F1 through the program's own message loop, then Help > Documentation.
    postKey(main, VK_F1);
    command(main, ids::MenuDocumentation);
    // The log counts from the start of the test, so 4 includes the two product pages opened
    // earlier.
    auto opened = log.waitFor(4);
    // Two documentation pages among exactly four entries means F1 and the menu opened one each and
    // nothing else was opened.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), ascii(KESTOMAR_DOCUMENTATION_URL)), 2);
    EXPECT_EQ(opened.size(), 4u);
    expectNoMessageBox(app);

    closeWindow(main);
    EXPECT_EQ(app.waitForExit(), 0u);
}

}  // namespace
