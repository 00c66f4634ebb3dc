// Drives the demo of scripts/run one step at a time, so that the script can
// take a screenshot between steps:
//   demodriver wait-main     wait for the main window
//   demodriver select-first  click the first source folder (the list takes the focus)
//   demodriver start-copy    press "Start Copy", wait for the copy options
//   demodriver confirm       press "&Copy", wait until the run window can be closed
//   demodriver wait-landed   wait until the run log tells of the copy tool's end and the check
//   demodriver close-run     close the run window
//   demodriver open-settings / open-about   open File > Settings or Help > About
//   demodriver open-history  open File > Copy History
//   demodriver ask-save      edit the root, press "Close": the offer to save comes
//   demodriver cancel        press Cancel (Esc) in the window in front, or No in the offer
//   demodriver remember-copy <project> <label> <serial> <days ago>
//                            record a whole copy of the project onto that drive, as the program does
//   demodriver arrive <L>    tell the main window that drive L has arrived, wait for the copy offer
// Exit code 0 when the step's window came, 1 when it did not.

#include <windows.h>
#include <dbt.h>

#include <cwchar>
#include <string>

#include "core/CopyRecord.h"
#include "win/CopyRecords.h"

namespace {

HWND findVisible(const wchar_t* className) {
    HWND window = ::FindWindowW(className, nullptr);
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

HWND waitFor(const wchar_t* className, int milliseconds = 15000) {
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (HWND window = findVisible(className)) return window;
        ::Sleep(50);
    }
    return nullptr;
}

const wchar_t* MainClass = L"Quorvane.Kestomar.MainWindow";
const wchar_t* OptionsClass = L"Quorvane.Kestomar.CopyOptions";
const wchar_t* RunClass = L"Quorvane.Kestomar.Processing";
const wchar_t* SettingsClass = L"Quorvane.Kestomar.Settings";
const wchar_t* AboutClass = L"Quorvane.Kestomar.About";
const wchar_t* HistoryClass = L"Quorvane.Kestomar.CopyHistory";
const wchar_t* OfferClass = L"Quorvane.Kestomar.CopyOffer";
constexpr int MenuSettings = 105;  // the main window's command ids
constexpr int MenuAbout = 107;
constexpr int MenuCopyHistory = 120;
constexpr int RootPath = 1002;
constexpr int SourceList = 1005;
constexpr int RunLog = 1101;  // the run window's log

// The program's message box in front, if any.
HWND messageBox() {
    HWND box = ::FindWindowW(L"#32770", nullptr);
    return box && ::IsWindowVisible(box) ? box : nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring step = argc > 1 ? argv[1] : L"";
    if (step == L"wait-main") return waitFor(MainClass) ? 0 : 1;
    if (step == L"select-first") {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        HWND list = ::GetDlgItem(main, SourceList);
        RECT item{};
        if (::SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)) == LB_ERR) return 1;
        const LPARAM at = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
        ::PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(list, WM_LBUTTONUP, 0, at);
        for (int waited = 0; waited < 5000; waited += 50) {
            if (::SendMessageW(list, LB_GETCURSEL, 0, 0) != LB_ERR) return 0;
            ::Sleep(50);
        }
        return 1;
    }
    if (step == L"start-copy") {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        ::PostMessageW(::GetDlgItem(main, IDOK), BM_CLICK, 0, 0);
        return waitFor(OptionsClass) ? 0 : 1;
    }
    if (step == L"confirm") {
        HWND options = waitFor(OptionsClass);
        if (!options) return 1;
        ::PostMessageW(::GetDlgItem(options, IDOK), BM_CLICK, 0, 0);
        HWND run = waitFor(RunClass);
        if (!run) return 1;
        for (int waited = 0; waited < 15000; waited += 50) {
            if (::IsWindowEnabled(::GetDlgItem(run, IDCANCEL))) return 0;
            ::Sleep(50);
        }
        return 1;
    }
    if (step == L"wait-landed") {
        HWND run = waitFor(RunClass);
        if (!run) return 1;
        HWND log = ::GetDlgItem(run, RunLog);
        for (int waited = 0; waited < 30000; waited += 50) {
            const int length = static_cast<int>(::SendMessageW(log, WM_GETTEXTLENGTH, 0, 0));
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            ::SendMessageW(log, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
            if (text.find(L"Checked on the drive") != std::wstring::npos) return 0;
            ::Sleep(50);
        }
        return 1;
    }
    if (step == L"close-run") {
        HWND run = waitFor(RunClass);
        if (!run) return 1;
        ::PostMessageW(::GetDlgItem(run, IDCANCEL), BM_CLICK, 0, 0);
        return 0;
    }
    if (step == L"open-settings" || step == L"open-about") {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        const bool settings = step == L"open-settings";
        ::PostMessageW(main, WM_COMMAND, settings ? MenuSettings : MenuAbout, 0);
        return waitFor(settings ? SettingsClass : AboutClass) ? 0 : 1;
    }
    if (step == L"open-history") {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        ::PostMessageW(main, WM_COMMAND, MenuCopyHistory, 0);
        return waitFor(HistoryClass) ? 0 : 1;
    }
    if (step == L"ask-save") {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        HWND root = ::GetDlgItem(main, RootPath);
        // Another process's edit gives its text only to WM_GETTEXT.
        wchar_t text[MAX_PATH * 2] = {};
        ::SendMessageW(root, WM_GETTEXT, MAX_PATH * 2, reinterpret_cast<LPARAM>(text));
        ::SendMessageW(root, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));  // an edit to save
        ::PostMessageW(::GetDlgItem(main, IDCANCEL), BM_CLICK, 0, 0);
        for (int waited = 0; waited < 15000; waited += 50) {
            if (messageBox()) return 0;
            ::Sleep(50);
        }
        return 1;
    }
    if (step == L"remember-copy" && argc == 6) {
        core::CopyRecord record;
        record.project = argv[2];
        record.operation = L"Copy";
        record.processing = L"/OverwriteOlder";
        record.drive = {L"G", argv[3], static_cast<std::uint32_t>(std::wcstoul(argv[4], nullptr, 16)), L""};
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        const auto seconds = static_cast<std::int64_t>(
            ((static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) / 10'000'000ull) - 11'644'473'600ull);
        record.endedAt = seconds - std::wcstoll(argv[5], nullptr, 10) * 86400;
        record.startedAt = record.endedAt - 20 * 60;
        record.ended = record.checked = record.allThere = true;
        record.folders = 2;
        record.files = record.there = 3210;
        return win::WriteCopyRecord(record) ? 0 : 1;
    }
    if (step == L"arrive" && argc > 2) {
        HWND main = waitFor(MainClass);
        if (!main) return 1;
        DEV_BROADCAST_VOLUME volume{};
        volume.dbcv_size = sizeof(volume);
        volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
        volume.dbcv_unitmask = 1u << ((argv[2][0] & ~0x20) - L'A');
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(main, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume),
                              SMTO_ABORTIFHUNG, 5000, &result);
        return waitFor(OfferClass) ? 0 : 1;
    }
    if (step == L"cancel") {
        if (HWND box = messageBox()) {
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(::GetDlgItem(box, IDNO) ? IDNO : IDCANCEL, BN_CLICKED), 0);
            return 0;
        }
        for (const wchar_t* name : {SettingsClass, AboutClass, OptionsClass, HistoryClass}) {
            if (HWND window = findVisible(name)) {
                ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return 0;
            }
        }
        return 1;
    }
    fwprintf(stderr,
             L"usage: demodriver wait-main | select-first | start-copy | confirm | close-run |"
             L" wait-landed | open-settings | open-about | open-history | ask-save | cancel | arrive <letter> |"
             L" remember-copy project label serial days\n");
    return 2;
}
