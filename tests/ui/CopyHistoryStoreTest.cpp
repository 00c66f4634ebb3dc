// Each project's runs in the settings store: a hundred kept per project and
// as many projects as records, a later result written into its own run, and
// a key another project's path named the same never read as this one's.
#include "win/CopyHistory.h"

#include <gtest/gtest.h>

#include <string>

#include "win/Settings.h"
#include "win/UniqueHandle.h"

namespace {

constexpr std::int64_t Start = 1797552000;  // 2026-12-18T00:00:00Z
const std::wstring HistoryKey = std::wstring(win::SettingsKey) + L"\\" + win::HistorySubkey;

class CopyHistoryStore : public ::testing::Test {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, HistoryKey.c_str()); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, HistoryKey.c_str()); }

    static core::CopyHistoryEntry run(const std::wstring& project, std::int64_t startedAt,
                                      const wchar_t* operation = L"Copy") {
        core::CopyHistoryEntry entry;
        entry.run.project = project;
        entry.run.startedAt = startedAt;
        entry.run.operation = operation;
        entry.warnings = {L"The set is larger than the free space"};
        return entry;
    }
    static std::vector<std::int64_t> starts(const std::wstring& project) {
        std::vector<std::int64_t> found;
        for (const auto& entry : win::ReadCopyHistory(project)) found.push_back(entry.run.startedAt);
        return found;
    }
    static DWORD subkeyCount(const std::wstring& key) {
        win::UniqueHKey opened;
        DWORD count = 0;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, opened.put()) == ERROR_SUCCESS)
            ::RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        return count;
    }

    const std::wstring project = L"C:\\Projects\\photos.vlpj";
};

TEST_F(CopyHistoryStore, KeepsTheNewestHundredRunsNewestFirst) {
    for (std::int64_t i = 0; i < 103; ++i) ASSERT_TRUE(win::AppendCopyHistory(run(project, Start + 60 * i)));
    // Two runs started in the same second are both kept.
    ASSERT_TRUE(win::AppendCopyHistory(run(project, Start + 60 * 102, L"Test")));
    const auto runs = win::ReadCopyHistory(L"c:\\projects\\PHOTOS.vlpj");  // any spelling of the path
    ASSERT_EQ(runs.size(), core::MaxHistoryRuns);
    EXPECT_EQ(runs[0].run.operation, L"Test");
    EXPECT_EQ(runs[1].run.operation, L"Copy");
    EXPECT_EQ(runs[1].run.startedAt, Start + 60 * 102);
    EXPECT_EQ(runs.back().run.startedAt, Start + 60 * 4);  // the four oldest went
    EXPECT_EQ(runs.back().warnings, std::vector<std::wstring>{L"The set is larger than the free space"});
    EXPECT_TRUE(win::ReadCopyHistory(L"C:\\Projects\\other.vlpj").empty());
    EXPECT_FALSE(win::AppendCopyHistory(run(L"", Start)));  // an untitled project has none
}

TEST_F(CopyHistoryStore, AResultGoesIntoItsOwnRunAndAFailureStays) {
    core::CopyHistoryEntry failed = run(project, Start);
    failed.toolStarted = false;
    failed.run.ended = true;
    failed.run.endedAt = Start;
    failed.problems = {L"Target drive does not exist"};
    ASSERT_TRUE(win::AppendCopyHistory(failed));
    ASSERT_TRUE(win::AppendCopyHistory(run(project, Start + 10)));
    ASSERT_TRUE(win::AppendCopyHistory(run(project, Start + 20)));

    core::CopyRecord end = run(project, Start + 10).run;
    end.ended = true;
    end.endedAt = Start + 15;
    end.exitCode = 3;
    ASSERT_TRUE(win::UpdateCopyHistory(end));
    // A check by hand of a copy seen to end leaves that run as it went...
    core::CopyRecord later = end;
    later.exitCode = 0;
    EXPECT_TRUE(win::UpdateCopyHistory(later, true));
    // ...and a run whose end was not seen takes it.
    core::CopyRecord notSeen = run(project, Start + 20).run;
    notSeen.ended = true;
    notSeen.endedAt = Start + 99;
    notSeen.exitCodeKnown = false;
    EXPECT_TRUE(win::UpdateCopyHistory(notSeen, true));
    // A followed result the history never had is kept as a run of its own; a check by hand's is not.
    core::CopyRecord unknown = end;
    unknown.startedAt = Start + 30;
    EXPECT_TRUE(win::UpdateCopyHistory(unknown));
    unknown.startedAt = Start + 40;
    EXPECT_FALSE(win::UpdateCopyHistory(unknown, true));

    const auto runs = win::ReadCopyHistory(project);
    ASSERT_EQ(starts(project), (std::vector<std::int64_t>{Start + 30, Start + 20, Start + 10, Start}));
    EXPECT_TRUE(runs[1].run.ended);
    EXPECT_EQ(runs[1].run.endedAt, Start + 99);
    EXPECT_EQ(runs[2].run.endedAt, Start + 15);
    EXPECT_EQ(runs[2].run.exitCode, 3u);
    EXPECT_EQ(runs[2].warnings, std::vector<std::wstring>{L"The set is larger than the free space"});
    EXPECT_FALSE(runs[3].toolStarted);
    EXPECT_EQ(runs[3].problems, std::vector<std::wstring>{L"Target drive does not exist"});
}

TEST_F(CopyHistoryStore, KeepsAsManyProjectsAsRecordsDroppingTheLeastRecentlyRun) {
    const auto path = [](std::size_t i) { return L"C:\\Projects\\p" + std::to_wstring(i) + L".vlpj"; };
    for (std::size_t i = 0; i < core::MaxCopyRecords; ++i)
        ASSERT_TRUE(win::AppendCopyHistory(run(path(i), Start + static_cast<std::int64_t>(i))));
    // The first project ran again last: the second is now the least recent.
    ASSERT_TRUE(win::AppendCopyHistory(run(path(0), Start + 1000)));
    ASSERT_TRUE(win::AppendCopyHistory(run(path(core::MaxCopyRecords), Start + 1001)));
    EXPECT_EQ(subkeyCount(HistoryKey), core::MaxCopyRecords);
    EXPECT_EQ(starts(path(0)), (std::vector<std::int64_t>{Start + 1000, Start}));
    EXPECT_TRUE(starts(path(1)).empty());
    EXPECT_EQ(starts(path(2)), std::vector<std::int64_t>{Start + 2});
}

TEST_F(CopyHistoryStore, AKeyAnotherPathOwnsIsNotThisProjectsAndIsTakenOverWhole) {
    const std::wstring key = HistoryKey + L"\\" + core::RecordKeyName(project);
    win::UniqueHKey planted;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, planted.put(),
                                nullptr),
              ERROR_SUCCESS);
    const std::wstring other = L"C:\\Elsewhere\\other.vlpj";
    const std::wstring line = core::HistoryLine(run(other, Start));
    ::RegSetValueExW(planted.get(), win::HistoryProjectValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(other.c_str()),
                     static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t)));
    ::RegSetValueExW(planted.get(), L"2026-12-18T00:00:00Z", 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()),
                     static_cast<DWORD>((line.size() + 1) * sizeof(wchar_t)));
    planted.reset();
    EXPECT_TRUE(win::ReadCopyHistory(project).empty());
    ASSERT_TRUE(win::AppendCopyHistory(run(project, Start + 5)));
    EXPECT_EQ(starts(project), std::vector<std::int64_t>{Start + 5});
}

}  // namespace
