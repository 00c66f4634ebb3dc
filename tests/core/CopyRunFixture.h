/*
 * Stands in for what a copy run touches, so that tests can drive a whole run without a disk, a
 * settings store or a started program. The fixture's run() hands its settings, system and log to
 * PerformCopyRun, and the tests then compare what these recorded. One system object serves as both
 * file system and launcher, so a launch can see whether the list file was closed and let go first.
 * The doubles keep their state between runs, so a test that runs twice clears what it compares.
 */
#pragma once
// The copy run over test doubles: settings kept in memory, a file system and
// launcher that record what the run asked of them, and a log of its lines.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "PreflightTestDoubles.h"
#include "TestDoubles.h"
#include "core/CopyRun.h"

namespace core {

// A copy run against files, drives and settings in memory.
class FakeCopySettings : public CopyRunSettings {
public:
    std::map<std::wstring, std::wstring> values;
    bool close = false;
    std::vector<std::wstring> reads;

    // The name is recorded before the lookup, so a setting that is not stored still shows in the
    // order of reads. A stored empty text is returned as it is; the fallback is for an absent
    // name.
    std::wstring get(const wchar_t* name, const wchar_t* fallback) {
        reads.push_back(name);
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    std::wstring targetDrive() override { return get(L"TargetDrive", L""); }
    std::wstring executablePath() override { return get(L"ExecutablePath", DefaultExecutablePath); }
    std::wstring operation() override { return get(L"OperationStr", DefaultOperation); }
    std::wstring processing() override { return get(L"ProcessingStr", DefaultProcessing); }
    bool closeTeraCopy() override {
        reads.push_back(L"CloseTeraCopy");
        return close;
    }
};

class FakeSystem : public CopyRunSystem, public ProgramLauncher {
public:
    // Bit n stands for the n-th letter after A, so bit 2 is C: and bit 4 is E:.
    std::uint32_t drives = 1u << 2;  // C:
    std::set<std::wstring> files;
    std::set<std::wstring> directories;
    std::map<std::wstring, std::string> written;  // list files as closed
    std::vector<std::pair<std::wstring, std::wstring>> launches;
    // The default of -1 never matches, because the count starts at 0.
    int failWriteAt = -1;  // the write that fails, counted from 0
    int writes = 0;
    int closeCalls = 0;     // explicit closes, where a failure to flush is reported
    bool released = false;  // the writer was destroyed, on any path
    bool closedBeforeLaunch = false;

    std::uint32_t logicalDrives() const override { return drives; }
    bool fileExists(const std::wstring& path) const override { return files.count(path) > 0; }
    bool directoryExists(const std::wstring& path) const override { return directories.count(path) > 0; }
    const CodePage& listFileCodePage() const override { return codePage; }
    testing::Latin1CodePage codePage;
    int restarts = 0;

    class Writer : public ListFileWriter {
    public:
        // Creating a file empties whatever was stored under its path, so text seeded by a test
        // survives only if no list file was created.
        Writer(FakeSystem& owner, std::wstring path) : owner_(owner), path_(std::move(path)) {
            owner_.written[path_].clear();
            owner_.released = false;
        }
        // Runs during unwinding too, so a run that ends in an exception still sets the flag.
        ~Writer() override { owner_.released = true; }
        void write(std::string_view bytes) override {
            // Compares the count before raising it and throws before appending: with failWriteAt
            // at 1 the first write lands and the second leaves no bytes.
            if (owner_.writes++ == owner_.failWriteAt) throw Error(L"Writing failed: disk full");
            owner_.written[path_] += bytes;
        }
        void restart() override {
            ++owner_.restarts;
            owner_.written[path_].clear();
        }
        void close() override { ++owner_.closeCalls; }

    private:
        FakeSystem& owner_;
        std::wstring path_;
    };
    std::unique_ptr<ListFileWriter> createListFile(const std::wstring& path) override {
        return std::make_unique<Writer>(*this, path);
    }
    LaunchOutcome launchOutcome{true, {}, 4242};  // what every start gives
    LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) override {
        launches.emplace_back(executable, parameters);
        // closeCalls is never reset, so this can hold only for the first list file a system
        // closes.
        closedBeforeLaunch = closeCalls == 1 && released;
        return launchOutcome;
    }
};

class RecordingLog : public CopyRunLog {
public:
    std::vector<std::wstring> lines;
    void Output(const std::wstring& line) override { lines.push_back(line); }
    void ErrorOutput(const std::wstring& msg) override { lines.push_back(FormatErrorLine(msg)); }
    void WarnOutput(const std::wstring& msg) override { lines.push_back(FormatWarningLine(msg)); }
};

class CopyRunTest : public ::testing::Test {
protected:
    const std::wstring tool = DefaultExecutablePath;
    const std::wstring listFile = L"C:\\Temp\\knt1.tmp";

    // A valid starting point for a run. Beta is left out of the directories, so listing it gives a
    // skipped folder.
    void SetUp() override {
        system.drives = (1u << 2) | (1u << 4);  // C: and E:
        system.files.insert(tool);
        system.directories = {L"C:\\Data", L"C:\\Data\\Alpha", L"C:\\Data\\Gamma"};
        settings.values[L"TargetDrive"] = L"E";
    }
    CopyRunResult run(std::wstring root, std::vector<std::wstring> sources) {
        return PerformCopyRun({std::move(root), std::move(sources), listFile}, settings, system, system, log);
    }

    FakeCopySettings settings;
    FakeSystem system;
    RecordingLog log;
};

}  // namespace core
