#pragma once
// The copy job's scenario from the outside: a project over a root with
// Alpha and Gamma (Beta missing), the stand-in copy tool installed, drive E:
// emptied before and after, and the steps from "Start Copy" to the run's end.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/CopyRunLog.h"
#include "support/CopyTool.h"
#include "support/Scenario.h"
#include "ui/mainForm.h"
#include "ui/processingForm.h"
#include "ui/startForm.h"

namespace e2e {

inline std::string ansi(const std::wstring& text) {
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                          nullptr);
    return bytes;
}

// Names no ANSI code page holds: Greek, and an emoji (two UTF-16 units).
inline const wchar_t* const Greek = L"E:\\\x03A6\x03C9\x03C4\x03BF\x03B3\x03C1\x03B1\x03C6\x03AF\x03B5\x03C2";
inline const wchar_t* const Emoji = L"E:\\Trip \xD83C\xDF04";
inline std::wstring nameOf(const wchar_t* onDrive) { return std::wstring(onDrive).substr(3); }

class CopyJob : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        installCopyTool();
        writeString(SettingsKey, L"ExecutablePath", CopyToolPath);
        root = temp.makeFolder(L"root").wstring();
        temp.writeFile(L"root\\Alpha\\a.txt", "alpha");
        temp.writeFile(L"root\\Gamma\\deep\\g.txt", "gamma");
        clearDrive();
    }
    void TearDown() override {
        endCopyTools();
        clearDrive();
        Scenario::TearDown();
    }
    static void clearDrive() {
        std::error_code ignored;
        for (const wchar_t* name : {L"E:\\Alpha", L"E:\\Gamma", L"E:\\Caf\xE9", Greek, Emoji})
            std::filesystem::remove_all(name, ignored);
    }

    // The project in ANSI, as the program saves it; or in UTF-8 with its
    // byte-order mark, for names no ANSI code page holds.
    AppProcess startWith(const std::vector<std::wstring>& sources, bool utf8 = false) {
        const auto encode = [utf8](const std::wstring& text) { return utf8 ? narrow(text) : ansi(text); };
        std::string content = (utf8 ? "\xEF\xBB\xBF" : "") + std::string("[Root]\r\nRootDirectory=") + encode(root) +
                              "\r\n[Source]\r\n";
        for (std::size_t i = 0; i < sources.size(); ++i)
            content += "source" + std::to_string(i) + "=" + encode(sources[i]) + "\r\n";
        const auto project = temp.writeFile(L"job.vlpj", content);
        auto app = AppProcess::start({project.wstring()}, temp.path());
        pid_ = app.pid();
        return app;
    }

    HWND openOptions(HWND main) {
        click(control(main, ui::MainIds::StartCopy));
        HWND options = waitForTopLevelWindow(pid_, ui::StartWindowClassName);
        EXPECT_EQ(text(options), L"Copy Source Directories");
        return options;
    }

    // Confirms the options, waits for the run to end and closes its window; the log.
    std::vector<std::wstring> runToTheEnd(HWND options) {
        click(control(options, ui::StartIds::Copy));
        HWND run = waitForTopLevelWindow(pid_, ui::ProcessingWindowClassName);
        EXPECT_EQ(text(run), L"Copying...");
        HWND close = control(run, ui::ProcessingIds::Close);
        require([&] { return isEnabled(close); }, L"Close enabled at the end of the run");
        const auto log = testshared::SplitLogLines(text(control(run, ui::ProcessingIds::Output)));
        click(close);
        waitUntilClosed(run);
        return log;
    }

    static std::wstring listFileOf(const std::vector<std::wstring>& log) {
        const std::wstring prefix = L"Creating temporary file: ";
        for (const auto& line : log)
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        return {};
    }

    std::wstring root;
    DWORD pid_ = 0;
    CopyToolRecords records{temp / L"records"};
};

}  // namespace e2e
