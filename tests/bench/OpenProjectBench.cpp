// Opening a large project in the main window, against reading the same file
// and filling a list box like the main window's with its names. Each run
// opens a different file (two copies of one project, taken in turn): the
// project store keeps a memory copy of the file it read last, and reopening
// the same path would read that instead of the disk.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchSession.h"
#include "ui/mainForm.h"
#include "win/UniqueHandle.h"

namespace {

std::wstring WriteProject(const std::filesystem::path& folder, const std::wstring& name, std::size_t entries) {
    const std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    out << "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n[Source]\r\n";
    // Reverse order: the sorted list has to move every entry.
    for (std::size_t i = entries; i-- > 0;) out << "source" << i << "=Folder " << (i * 7919 % entries) << "\r\n";
    out << "\r\n";
    return path.wstring();
}

std::string ReadWholeFile(const std::wstring& path) {
    win::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file.get(), &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

// The unavoidable part of opening: the file's bytes, each "key=value" line of
// the source section decoded, and the values added to a sorted list box.
void ReadAndFill(const std::wstring& path, HWND list) {
    const std::string bytes = ReadWholeFile(path);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    bool inSource = false;
    std::wstring value;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + at, end - at);
        at = end + 2;
        if (!line.empty() && line.front() == '[') {
            inSource = line == "[Source]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSource || equals == std::string_view::npos) continue;
        const std::string_view text = line.substr(equals + 1);
        value.resize(text.size());
        value.resize(static_cast<std::size_t>(::MultiByteToWideChar(
            CP_ACP, 0, text.data(), static_cast<int>(text.size()), value.data(), static_cast<int>(value.size()))));
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.c_str()));
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 7;
    bench::WindowingSession windowing;
    const bench::KeptSettings keptSettings = bench::KeepProjectSettings();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / L"kestomar-open-bench";
    std::filesystem::create_directories(folder);

    ui::TfrmMain window({});
    window.start();
    const bench::BaselineList baseline;
    HWND list = baseline.handle();
    for (std::size_t entries : {1000u, 10000u, 50000u}) {
        const std::wstring copies[2] = {WriteProject(folder, L"a" + std::to_wstring(entries) + L".vlpj", entries),
                                        WriteProject(folder, L"b" + std::to_wstring(entries) + L".vlpj", entries)};
        int turn = 0, baselineTurn = 0;
        bench::Compare(
            "open project", entries, runs, [&] { window.OpenProject(copies[turn++ % 2]); },
            [&] { ReadAndFill(copies[baselineTurn++ % 2], list); });
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
