// What drawing missing source folders dimmed costs: opening a 10,000-entry
// project and typing in the root box, each against a baseline doing only the
// unavoidable work (a plain sorted list filled with the same entries and
// painted, an edit and that list repainted), and asking again once typing
// pauses (the look-ups themselves run on worker threads) against a plain
// repaint. Runs interleaved; prints both
// medians, their spread and their ratio. Run by hand (scripts/bench).
#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchReport.h"
#include "BenchSession.h"
#include "shared/RecentItems.h"
#include "ui/mainForm.h"
#include "win/Shell.h"

namespace {

constexpr std::size_t Entries = 10000;

std::wstring entryName(std::size_t i) { return L"Folder " + std::to_wstring(i * 7919 % Entries); }

// A root where every tenth entry exists, and a project naming all of them.
std::wstring prepare(const std::wstring& root) {
    std::filesystem::create_directories(root);
    for (std::size_t i = 0; i < Entries; i += 10) std::filesystem::create_directories(root + L"\\" + entryName(i));
    const std::wstring path = root + L".vlpj";
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << "[Root]\r\nRootDirectory=" << std::string(root.begin(), root.end()) << "\r\n\r\n[Source]\r\n";
    for (std::size_t i = 0; i < Entries; ++i) {
        const std::wstring name = entryName(i);
        out << "source" << i << "=" << std::string(name.begin(), name.end()) << "\r\n";
    }
    out << "\r\n";
    return path;
}

// The baseline window: an edit and a plain sorted list of the main window's size.
struct PlainWindow {
    HWND frame, edit, list;
    PlainWindow() {
        frame = ::CreateWindowExW(0, WC_STATICW, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
        edit = ::CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 95, 10, 495, 23, frame, nullptr, nullptr,
                                 nullptr);
        list = ::CreateWindowExW(0, WC_LISTBOXW, L"",
                                 WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_SORT | LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT,
                                 10, 67, 514, 310, frame, nullptr, nullptr, nullptr);
        ::SendMessageW(list, LB_SETCOLUMNWIDTH, 255, 0);
    }
    ~PlainWindow() { ::DestroyWindow(frame); }
    void fill() {
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        for (std::size_t i = 0; i < Entries; ++i)
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entryName(i).c_str()));
        ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
        ::UpdateWindow(list);
    }
    void type(const std::wstring& text) {
        ::SetWindowTextW(edit, text.c_str());
        ::InvalidateRect(list, nullptr, FALSE);
        ::UpdateWindow(list);
    }
};

void pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

}  // namespace

int wmain() {
    bench::WindowingSession windowing;
    const bench::KeptSettings keptSettings = bench::KeepProjectSettings();

    wchar_t temp[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring root = std::wstring(temp) + L"kestomar-bench-sources";
    const std::wstring project = prepare(root);

    // Each open puts the project among the shell's Recent items.
    const testshared::RecentItemsCleanup recentItems;
    ui::TfrmMain window({});
    window.start();
    window.show(SW_SHOWNORMAL);
    HWND list = ::GetDlgItem(window.hwnd(), ui::MainIds::SourceList);
    HWND edit = ::GetDlgItem(window.hwnd(), ui::MainIds::RootPath);
    PlainWindow plain;
    pump();

    bench::Samples opens, fills, lookups, repaints, typed, plainTyped;
    for (int run = 0; run < 7; ++run) {
        opens.ms.push_back(bench::TimeOf([&] {
            window.OpenProject(project);
            ::UpdateWindow(list);
        }));
        fills.ms.push_back(bench::TimeOf([&] { plain.fill(); }));
        pump();
        // Once the root has settled: the visible entries are looked up and drawn again.
        lookups.ms.push_back(bench::TimeOf([&] {
            ::SendMessageW(window.hwnd(), WM_TIMER, ui::MainIds::RootSettledTimer, 0);
            ::UpdateWindow(list);
        }));
        repaints.ms.push_back(bench::TimeOf([&] {
            ::InvalidateRect(plain.list, nullptr, FALSE);
            ::UpdateWindow(plain.list);
        }));
        // Typing: each key changes the root, which is looked up again for the visible entries.
        const std::wstring typedRoot = root + (run % 2 ? L"" : L"x");
        typed.ms.push_back(bench::TimeOf([&] {
            for (int key = 0; key < 20; ++key) {
                const std::wstring text = key % 2 ? typedRoot : root;
                ::SetWindowTextW(edit, text.c_str());
                ::UpdateWindow(list);
            }
        }));
        plainTyped.ms.push_back(bench::TimeOf([&] {
            for (int key = 0; key < 20; ++key) plain.type(key % 2 ? typedRoot : root);
        }));
        pump();
    }
    bench::Print("open and paint", Entries, opens, fills);
    bench::Print("root settled, looked up again (baseline: a plain repaint)", Entries, lookups, repaints);
    bench::Print("20 keys in the root box", Entries, typed, plainTyped);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    std::filesystem::remove(project, ignored);
    while (win::RecentDocumentsBeingAdded()) ::Sleep(25);  // their shortcuts are removed next
    return 0;
}
