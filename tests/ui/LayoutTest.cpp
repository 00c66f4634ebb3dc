// Texts fit their controls in every window at 96 and 144 DPI, a longer text
// makes room for itself, the settings dialog keeps its buttons clear of the
// field however far it is shrunk, and a drive's long label never hides what
// matters more: how long ago and what is missing, or the drive's letter.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/WallClock.h"
#include "support/DrawnAtSmallest.h"
#include "support/DrawnText.h"
#include "support/Drives.h"
#include "support/MainWindowFixture.h"
#include "support/WindowIdle.h"
#include "support/WindowSize.h"
#include "support/WindowScript.h"
#include "ui/aboutForm.h"
#include "ui/processingForm.h"
#include "ui/settingsForm.h"
#include "ui/CopyFollower.h"
#include "ui/startForm.h"
#include "win/CopyRecords.h"

using namespace uitest;

namespace {

std::wstring classOf(HWND window) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return name;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Every label, button and check box whose text is wider than the room the
// control gives it, measured in the control's own font.
std::vector<std::string> textsThatDoNotFit(HWND window, int dpi = 96, int* checked = nullptr) {
    std::vector<std::string> misfits;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        const std::wstring name = classOf(child);
        const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
        int room = 0;
        RECT client{};
        ::GetClientRect(child, &client);
        if (_wcsicmp(name.c_str(), L"Static") == 0) {
            const LONG_PTR type = style & SS_TYPEMASK;
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) continue;
            room = client.right;
        } else if (_wcsicmp(name.c_str(), L"Button") == 0) {
            const LONG_PTR type = style & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                room = client.right - ::MulDiv(6, dpi, 96);  // frame and margin on both sides
            else if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
                room = client.right - ::MulDiv(13 + 3, dpi, 96);  // the box and its gap
            else
                continue;
        } else {
            continue;
        }
        std::wstring text = DialogWatcher::textOf(child);
        if (!(_wcsicmp(name.c_str(), L"Static") == 0 && (style & SS_NOPREFIX)))
            std::erase(text, L'&');
        if (text.empty()) continue;
        if (checked) ++*checked;
        HDC dc = ::GetDC(child);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(child, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(child, dc);
        if (extent.cx > room || extent.cy > client.bottom) {
            std::ostringstream line;
            line << narrow(text) << ": " << extent.cx << "x" << extent.cy << " in " << room << "x" << client.bottom
                 << " at " << dpi << " DPI";
            misfits.push_back(line.str());
        }
    }
    return misfits;
}

// The text checks at both scales, as seen in a window.
std::vector<std::string> misfitsAt96And144(HWND window, int& checked) {
    std::vector<std::string> misfits = textsThatDoNotFit(window, 96, &checked);
    changeDpi(window, 96, 144);
    for (auto& misfit : textsThatDoNotFit(window, 144, &checked)) misfits.push_back(std::move(misfit));
    return misfits;
}

// The width of the image an icon handle holds; 0 for none.
int IconWidth(HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The icon the title bar (small) or the task bar (big) shows: the window's
// own when it has set one, otherwise its class's.
int ShownIconWidth(HWND window, bool small) {
    if (auto own = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, small ? ICON_SMALL : ICON_BIG, 0)))
        return IconWidth(own);
    return IconWidth(reinterpret_cast<HICON>(::GetClassLongPtrW(window, small ? GCLP_HICONSM : GCLP_HICON)));
}

// Each scale shows the icon's own image drawn for it, never a scaled one: the
// class's at the system scale, the window's own at any other, and again after
// coming back.
TEST_F(MainWindowTest, TheTitleAndTaskBarIconsAreDrawnForTheWindowsScale) {
    open();
    HWND main = window->hwnd();
    const int system = static_cast<int>(::GetDpiForSystem());
    const int other = system == 144 ? 96 : 144;
    const auto expectIconsFor = [&](int dpi) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(ShownIconWidth(main, true), ::GetSystemMetricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)));
        EXPECT_EQ(ShownIconWidth(main, false), ::GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(dpi)));
    };
    expectIconsFor(system);
    changeDpi(main, system, other);
    expectIconsFor(other);
    changeDpi(main, other, system);
    expectIconsFor(system);
}

TEST_F(MainWindowTest, EveryWindowsTextsFitTheirControlsAt96And144Dpi) {
    open();
    setText(ui::MainIds::RootPath, L"C:\\Data");
    WindowScript script;
    std::vector<std::string> misfits;
    std::map<std::string, int> checked;  // texts measured in each window
    auto collect = [&](const char* name, HWND shown) {
        for (auto& misfit : misfitsAt96And144(shown, checked[name]))
            misfits.push_back(std::string(name) + ": " + misfit);
    };

    collect("main", window->hwnd());
    changeDpi(window->hwnd(), 144, 96);

    script.then(ui::SettingsWindowClassName, [&](HWND shown) {
        collect("settings", shown);
        // Closed only once the watcher has seen it too, or its answer is left over.
        EXPECT_TRUE(dialogs.waitForAnswers());
        ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    });
    dialogs.then([](HWND) {});  // the script, not the watcher, closes the settings
    {
        ui::TfrmSettings settings;
        settings.showModal(window->hwnd());
    }
    script.then(ui::StartWindowClassName, [&](HWND shown) {
        collect("copy options", shown);
        ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    });
    {
        ui::TfrmStart options;
        options.showModal(window->hwnd());
    }
    script.then(ui::AboutWindowClassName, [&](HWND shown) {
        collect("about", shown);
        ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    });
    {
        ui::TfrmAbout about;
        about.FileVersionString = L"Version 10.20.30.40";
        about.showModal(window->hwnd());
    }
    script.then(ui::ProcessingWindowClassName, [&](HWND shown) {
        HWND close = ::GetDlgItem(shown, ui::ProcessingIds::Close);
        testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; }, std::chrono::milliseconds(4000));
        collect("run", shown);
        ::PostMessageW(close, BM_CLICK, 0, 0);
    });
    {
        TempFolder folder;
        ui::TfrmProcessing run;
        run.RootPath = folder.path();
        run.TemporaryFilePath = folder.file(L"list.tmp");
        run.showModal(window->hwnd());
    }
    script.waitDone(4);  // the last step ends after its window
    EXPECT_EQ(script.done(), 4);
    EXPECT_EQ(misfits, std::vector<std::string>{});
    // Labels and buttons of each window, at both scales: main 8, settings 4,
    // copy options 6, about 5, run 1.
    EXPECT_EQ(checked, (std::map<std::string, int>{
                           {"main", 16}, {"settings", 8}, {"copy options", 12}, {"about", 10}, {"run", 2}}));
}

// A text longer than its design width: the label grows to show it on one line
// and the root box, which would overlap it, moves right and keeps its right edge.
TEST_F(MainWindowTest, ALongerLabelGrowsAndMovesTheRootBoxOutOfItsWay) {
    open();
    HWND label = control(ui::MainIds::RootLabel);
    HWND box = control(ui::MainIds::RootPath);
    auto placeOf = [this](HWND child) {
        RECT place{};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, window->hwnd(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    };
    const RECT labelBefore = placeOf(label), boxBefore = placeOf(box);
    const RECT sourceLabelBefore = placeOf(control(ui::MainIds::SourceLabel));
    ::SetWindowTextW(label, L"Root Directory of the whole project");
    RECT frame{};
    ::GetWindowRect(window->hwnd(), &frame);
    ::SetWindowPos(window->hwnd(), nullptr, 0, 0, frame.right - frame.left + 1, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER);  // lays the window out again
    HandlePosted();
    const RECT labelAfter = placeOf(label), boxAfter = placeOf(box);
    EXPECT_EQ(textsThatDoNotFit(window->hwnd()), std::vector<std::string>{});
    EXPECT_EQ(labelAfter.left, labelBefore.left);
    EXPECT_EQ(labelAfter.top, labelBefore.top);
    EXPECT_GE(boxAfter.left, labelAfter.right);
    EXPECT_EQ(boxAfter.right, boxBefore.right + 1);
    const RECT sourceLabelAfter = placeOf(control(ui::MainIds::SourceLabel));
    EXPECT_EQ(sourceLabelAfter.left, sourceLabelBefore.left) << "nothing else moves";
    EXPECT_EQ(sourceLabelAfter.top, sourceLabelBefore.top) << "nothing else moves";
}

TEST_F(MainWindowTest, TheSettingsDialogShrunkKeepsOkAndCancelClearOfTheField) {
    open();
    struct Place {
        RECT client{}, label{}, field{}, browse{}, ok{}, cancel{};
    } place;
    dialogs.then([](HWND) {});  // the script, not the watcher, closes the settings
    WindowScript script;
    script.then(ui::SettingsWindowClassName, [&](HWND shown) {
        // As far as dragging its frame goes: the tracking minimum the window gives.
        MINMAXINFO limits{};
        ::SendMessageW(shown, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        ::SetWindowPos(shown, nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
                       SWP_NOMOVE | SWP_NOZORDER);
        WaitUntilHandled(shown);
        auto at = [shown](int id) {
            RECT r{};
            ::GetWindowRect(::GetDlgItem(shown, id), &r);
            ::MapWindowPoints(nullptr, shown, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        ::GetClientRect(shown, &place.client);
        place.label = at(ui::SettingsIds::ExecutableLabel);
        place.field = at(ui::SettingsIds::Executable);
        place.browse = at(ui::SettingsIds::Browse);
        place.ok = at(ui::SettingsIds::Ok);
        place.cancel = at(ui::SettingsIds::Cancel);
        // Closed only once the watcher has seen it too, or its answer is left over.
        EXPECT_TRUE(dialogs.waitForAnswers());
        ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    });
    {
        ui::TfrmSettings settings;
        settings.showModal(window->hwnd());
    }
    script.waitDone(1);
    ASSERT_EQ(script.done(), 1);
    auto inside = [&](const RECT& r) {
        return r.left >= 0 && r.top >= 0 && r.right <= place.client.right && r.bottom <= place.client.bottom;
    };
    auto apart = [](const RECT& a, const RECT& b) {
        RECT overlap{};
        return !::IntersectRect(&overlap, &a, &b);
    };
    // The label's box may run on past its short text; the rest stays in the window.
    for (const RECT* r : {&place.field, &place.browse, &place.ok, &place.cancel}) EXPECT_TRUE(inside(*r));
    for (const RECT* r : {&place.label, &place.field, &place.browse, &place.ok, &place.cancel})
        EXPECT_FALSE(::IsRectEmpty(r));
    for (const RECT* button : {&place.ok, &place.cancel}) {
        EXPECT_TRUE(apart(*button, place.field));
        EXPECT_TRUE(apart(*button, place.browse));
        EXPECT_TRUE(apart(*button, place.label));
    }
    EXPECT_TRUE(apart(place.ok, place.cancel));
}

// As long as a volume label can be.
constexpr const wchar_t* LongLabel = L"FAMILY-PHOTOS-AND-DOCUMENTS-2026";

// Gives a drive of the test prefix a label for the length of a test.
class LabelledDrive {
public:
    LabelledDrive(wchar_t letter, const std::wstring& label)
        : letter_(letter), type_(::GetDriveTypeW(root().c_str())), folder_(mountmgr::PrefixDriveFolder(letter)) {
        if (folder_.empty()) return;
        std::ofstream(std::filesystem::path(root() + L".windows-label"), std::ios::binary)
            << std::string(label.begin(), label.end());
        defined_ = mountmgr::Define(letter_, type_, folder_);  // the label is read when the drive is defined
    }
    ~LabelledDrive() {
        if (folder_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(root() + L".windows-label"), ignored);
        mountmgr::Define(letter_, type_, folder_);
    }
    LabelledDrive(const LabelledDrive&) = delete;
    LabelledDrive& operator=(const LabelledDrive&) = delete;
    bool defined() const { return defined_; }

private:
    std::wstring root() const { return std::wstring{letter_, L':', L'\\'}; }

    wchar_t letter_;
    UINT type_;
    std::string folder_;
    bool defined_ = false;
};

TEST_F(MainWindowTest, TheLastCopysLineShowsHowLongAgoAndWhatIsMissingBeforeTheLabel) {
    TempFolder folder;
    const std::wstring project = folder.write(L"photos.vlpj", "[Root]\r\nRootDirectory=C:\\\r\n");
    core::CopyRecord record;
    record.project = project;
    record.operation = L"Copy";
    record.drive = {L"E", LongLabel, 0x1234ABCD, L""};
    record.ended = true;
    record.endedAt = core::SecondsNow() - 3 * 86400;
    record.startedAt = record.endedAt - 600;
    record.checked = true;
    record.there = 3149;
    record.missing = 61;
    ASSERT_TRUE(win::WriteCopyRecord(record));
    open({project});
    HWND main = window->hwnd(), line = control(ui::MainIds::LastCopy);
    const std::wstring whole = DialogWatcher::textOf(line);
    ASSERT_NE(whole.find(LongLabel), std::wstring::npos) << narrow(whole);
    ASSERT_NE(whole.find(L"missing"), std::wstring::npos) << narrow(whole);
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::wstring drawn = DrawnAtSmallest(main, line, dpi);
        EXPECT_NE(drawn.find(L"3 days ago"), std::wstring::npos) << narrow(drawn);
        EXPECT_NE(drawn.find(L"61 files missing"), std::wstring::npos) << narrow(drawn);
        EXPECT_NE(drawn.find(std::wstring(LongLabel).substr(0, 2)), std::wstring::npos) << "the label is shortened, not dropped: " << narrow(drawn);
        EXPECT_EQ(DialogWatcher::textOf(line), whole) << "the control keeps the whole line, for screen readers";
        EXPECT_EQ(ToolTipText(main, line), whole);
    }
}

TEST_F(MainWindowTest, TheDriveListShowsTheLetterOfADriveWithALongLabel) {
    open();
    LabelledDrive drive(L'E', LongLabel);
    ASSERT_TRUE(drive.defined());
    std::wstring listed;
    std::map<int, std::wstring> drawn;  // by DPI
    WindowScript script;
    script.then(ui::StartWindowClassName, [&](HWND shown) {
        HWND list = ::GetDlgItem(shown, ui::StartIds::TargetDrive);
        const auto count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (::SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) != L'E') continue;
            ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            wchar_t name[256] = {};
            ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
            listed = name;
        }
        drawn[96] = DrawnText(list);
        changeDpi(shown, 96, 144);
        drawn[144] = DrawnText(list);
        ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    });
    {
        ui::TfrmStart options;
        options.showModal(window->hwnd());
    }
    ASSERT_TRUE(script.waitDone(1));
    ASSERT_EQ(listed, std::wstring(LongLabel) + L" (E:)") << "the drive has the long label";
    for (const auto& [dpi, text] : drawn) {
        SCOPED_TRACE(dpi);
        EXPECT_NE(text.find(L"(E:)"), std::wstring::npos) << narrow(text);
        EXPECT_NE(text.find(std::wstring(LongLabel).substr(0, 6)), std::wstring::npos) << narrow(text);
    }
}

}  // namespace
