#pragma once
// Scenarios that copy a project under a root of their own onto F:, a drive
// that tells its label (BACKUP-A) and serial number, with the stand-in copy
// tool closing itself at its end; and the record the program keeps in the
// registry of a project's last copy.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "shared/CopyRunLog.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"
#include "ui/support/Drives.h"

namespace e2e {

inline const std::wstring RecordsKey = std::wstring(SettingsKey) + L"\\Records";

// The subkeys of a key.
inline std::vector<std::wstring> subkeys(const std::wstring& key) {
    std::vector<std::wstring> names;
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return names;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (::RegEnumKeyExW(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    ::RegCloseKey(opened);
    return names;
}

// The record whose Project value is the path: its values by name.
inline std::map<std::wstring, std::wstring> recordOf(const std::wstring& project) {
    for (const std::wstring& name : subkeys(RecordsKey)) {
        const std::wstring key = RecordsKey + L"\\" + name;
        const auto stored = readValue(key, L"Project");
        if (!stored || stored->string() != project) continue;
        std::map<std::wstring, std::wstring> values;
        for (const std::wstring& value : valueNames(key)) values[value] = readValue(key, value)->string();
        return values;
    }
    return {};
}

class CopyOntoBackupDrive : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        installCopyTool();
        writeString(SettingsKey, L"ExecutablePath", CopyToolPath);
        writeString(SettingsKey, L"TargetDrive", L"F");
        writeDword(SettingsKey, L"CloseTeraCopy", 1);
        root = temp.makeFolder(L"root").wstring();
        clearDrive();
        nameDrive(L"F:\\", "BACKUP-A", "1234abcd");
    }
    void TearDown() override {
        endCopyTools();
        clearDrive();
        std::error_code ignored;
        for (const wchar_t* file : {L"F:\\.windows-label", L"F:\\.windows-serial"}) std::filesystem::remove(file, ignored);
        redefine(L'F');
        Scenario::TearDown();
    }
    // The folders these scenarios copy onto F:.
    static void clearDrive() {
        std::error_code ignored;
        for (const wchar_t* name : {L"F:\\Alpha", L"F:\\Gamma", L"F:\\Beach", L"F:\\Pictures"})
            std::filesystem::remove_all(name, ignored);
    }
    // Wine reads a drive's label and serial number when the drive is defined.
    static void nameDrive(const std::wstring& drive, const std::string& label, const std::string& serial) {
        std::ofstream(std::filesystem::path(drive + L".windows-label"), std::ios::binary) << label;
        std::ofstream(std::filesystem::path(drive + L".windows-serial"), std::ios::binary) << serial;
        redefine(drive.front());
    }
    static void redefine(wchar_t letter) {
        ASSERT_TRUE(uitest::mountmgr::Define(letter, DRIVE_REMOTE, uitest::mountmgr::PrefixDriveFolder(letter)));
    }

    // Starts the program on a new project of the root with these sources.
    AppProcess startProject(const std::vector<std::string>& sources = {"Alpha", "Gamma"}) {
        std::string entries;
        for (std::size_t i = 0; i < sources.size(); ++i)
            entries += "source" + std::to_string(i) + "=" + sources[i] + "\r\n";
        project = temp.writeFile(L"job.vlpj", "[Root]\r\nRootDirectory=" + narrow(root) + "\r\n[Source]\r\n" + entries)
                      .wstring();
        auto app = AppProcess::start({project}, temp.path());
        pid_ = app.pid();
        return app;
    }

    // Starts a copy: the run window.
    HWND startCopy(HWND main) {
        click(control(main, ui::MainIds::StartCopy));
        HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
        click(control(options, ui::StartIds::Copy));
        return waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
    }
    // The run log's lines once one of them starts with `lineStart`; the tool's
    // end and the check come in one piece.
    static std::vector<std::wstring> logUpTo(HWND run, const wchar_t* lineStart) {
        HWND output = control(run, ui::ProcessingIds::Output);
        std::vector<std::wstring> log;
        require([&] {
            log = testshared::SplitLogLines(text(output));
            return std::any_of(log.begin(), log.end(), [&](const std::wstring& l) { return l.starts_with(lineStart); });
        },
                L"the tool's end and the check in the run log", std::chrono::seconds(30));
        return log;
    }

    std::wstring root;
    std::wstring project;
    DWORD pid_ = 0;
    CopyToolRecords records{temp / L"records"};
};

}  // namespace e2e
