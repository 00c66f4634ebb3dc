// The copy records per drive against the real registry: a few drives kept
// per project, the project's last copy whichever drive, the start of a
// drive's last whole copy kept through a copy that was not whole, and the
// copy interval read back as chosen.
#include "win/CopyRecords.h"

#include <gtest/gtest.h>

#include "win/Settings.h"

namespace {

constexpr std::int64_t Day = 86400;
constexpr std::int64_t Now = 1797552000;  // 2026-12-18T00:00:00Z
const std::wstring Project = L"C:\\Projects\\rotation.vlpj";
const std::wstring RecordsKey = std::wstring(win::SettingsKey) + L"\\" + win::RecordsSubkey;

class CopyRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, RecordsKey.c_str()); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, RecordsKey.c_str()); }

    // A copy onto the drive labelled `label` that started `daysAgo` days ago.
    static core::CopyRecord copy(const std::wstring& label, std::int64_t daysAgo, bool whole = true) {
        core::CopyRecord r;
        r.project = Project;
        r.operation = L"Copy";
        r.drive = {L"G", label, static_cast<std::uint32_t>(0x1000 + label.back()), L""};
        r.startedAt = Now - daysAgo * Day;
        r.ended = r.checked = true;
        r.endedAt = r.startedAt + 60;
        r.allThere = whole;
        r.there = whole ? 2 : 1;
        r.missing = whole ? 0 : 1;
        return r;
    }
    static std::vector<std::wstring> labels() {
        std::vector<std::wstring> found;
        for (const auto& r : win::ReadDriveRecords(Project)) found.push_back(r.drive.label);
        return found;
    }
};

TEST_F(CopyRecordsTest, AFewDrivesAreKeptTheMostRecentFirstAndTheProjectsLastCopyIsTheOneStartedLast) {
    for (const auto& [label, daysAgo] : {std::pair{L"D1", 50}, {L"D2", 40}, {L"D3", 30}, {L"D4", 20}, {L"D5", 10}})
        ASSERT_TRUE(win::WriteCopyRecord(copy(label, daysAgo)));
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"D5", L"D4", L"D3", L"D2"}));
    // A copy onto D3 that started before D5's ends later: D3 takes it, the
    // project's last copy stays D5's.
    ASSERT_TRUE(win::WriteCopyRecord(copy(L"D3", 12, false)));
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"D5", L"D3", L"D4", L"D2"}));
    ASSERT_TRUE(win::ReadCopyRecord(Project));
    EXPECT_EQ(win::ReadCopyRecord(Project)->drive.label, L"D5");
    // That copy was not whole: D3's last whole copy is still the one of 30 days ago.
    const auto d3 = win::ReadDriveRecords(Project).at(1);
    EXPECT_EQ(d3.lastWholeAt, Now - 30 * Day);
    EXPECT_TRUE(core::DriveDue(d3, {}, Now).due);
    EXPECT_EQ(core::DriveDue(d3, {}, Now).dueSinceDays, 23);
}

TEST_F(CopyRecordsTest, TheCopyIntervalReadsBackAsChosenAndIsSevenDaysUntilThen) {
    EXPECT_EQ(win::ReadCopyInterval(Project).days, 7);
    ASSERT_TRUE(win::WriteCopyInterval(Project, core::CopyInterval::Never()));
    EXPECT_TRUE(win::ReadCopyInterval(Project).never());
    ASSERT_TRUE(win::WriteCopyInterval(Project, core::CopyInterval{30}));
    EXPECT_EQ(win::ReadCopyInterval(L"c:\\projects\\ROTATION.vlpj").days, 30);
    EXPECT_EQ(win::ReadCopyInterval(L"C:\\Projects\\other.vlpj").days, 7);
}

}  // namespace
