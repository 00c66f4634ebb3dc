#include "core/LandingCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using core::CheckLanding;
using core::LandingResult;

// Folders in memory: each walked folder's files (by their place below it) and sizes.
class MemoryTree final : public core::LandingTree {
public:
    std::map<std::wstring, std::vector<std::pair<std::wstring, std::uint64_t>>> files;
    std::set<std::wstring> folders;

    void walk(const std::wstring& walkedFolder, core::TreeVisitor& visitor) override {
        std::wstring folder = walkedFolder;
        if (folder.ends_with(L'\\')) folder.pop_back();  // as the machine's walk takes it
        walked.push_back(folder);
        for (const auto& [place, size] : files[folder]) {
            const std::size_t slash = place.rfind(L'\\');
            if (slash == std::wstring::npos)
                visitor.file(L"", place, size);
            else
                visitor.file(std::wstring_view(place).substr(0, slash), std::wstring_view(place).substr(slash + 1), size);
        }
    }
    bool folderExists(const std::wstring& folder) override { return folders.count(folder) != 0; }
    void add(const std::wstring& folder, std::vector<std::pair<std::wstring, std::uint64_t>> entries) {
        folders.insert(folder);
        files[folder] = std::move(entries);
    }
    std::vector<std::wstring> walked;
};

struct Counts {
    std::uint64_t there, missing, differs, left;
    bool allThere;
    bool operator==(const Counts&) const = default;
};
Counts countsOf(const LandingResult& r) {
    return {r.there, r.missing.count, r.sizeDiffers.count, r.leftBehind.count, r.allThere()};
}

TEST(LandingCheck, CopyFindsEachFileAtItsPlaceWithItsSize) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::uint64_t>> onDrive;  // under E:\Photos
        const wchar_t* processing;
        Counts expected;
    };
    const std::vector<std::pair<std::wstring, std::uint64_t>> source{{L"a.jpg", 10}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}};
    const Case cases[] = {
        {"all there", {{L"a.jpg", 10}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}, {L"extra.txt", 1}}, L"/OverwriteAll", {3, 0, 0, 0, true}},
        {"names in another case", {{L"A.JPG", 10}, {L"2024\\B.jpg", 20}, {L"2024\\c.JPG", 0}}, L"/OverwriteAll", {3, 0, 0, 0, true}},
        {"one missing", {{L"a.jpg", 10}, {L"2024\\c.jpg", 0}}, L"/OverwriteAll", {2, 1, 0, 0, false}},
        {"one in another folder", {{L"a.jpg", 10}, {L"b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/OverwriteAll", {2, 1, 0, 0, false}},
        {"size differs after overwriting", {{L"a.jpg", 11}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/OverwriteAll", {2, 0, 1, 0, false}},
        {"size differs, kept as newer", {{L"a.jpg", 11}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/OverwriteOlder", {2, 0, 1, 0, true}},
        {"size differs, skipped", {{L"a.jpg", 11}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/SkipAll", {2, 0, 1, 0, true}},
        {"size differs, copy renamed", {{L"a.jpg", 11}, {L"a (1).jpg", 10}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/RenameCopied", {2, 0, 1, 0, true}},
        {"missing though files are skipped", {{L"a.jpg", 10}}, L"/SkipAll", {1, 2, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryTree tree;
        tree.add(L"C:\\data\\Photos", source);
        tree.add(L"E:\\Photos", c.onDrive);
        const LandingResult result = CheckLanding({L"C:\\data\\Photos"}, L"E:\\", L"Copy", c.processing, tree);
        EXPECT_TRUE(result.checked);
        EXPECT_EQ(countsOf(result), c.expected);
    }
}

TEST(LandingCheck, CopyNamesTheFirstFewPathsOfEachProblem) {
    MemoryTree tree;
    std::vector<std::pair<std::wstring, std::uint64_t>> source;
    for (int i = 1; i <= 5; ++i) source.emplace_back(L"f" + std::to_wstring(i) + L".txt", 1);
    tree.add(L"C:\\data\\Docs", source);
    tree.add(L"E:\\Docs", {{L"f1.txt", 2}});
    const LandingResult result = CheckLanding({L"C:\\data\\Docs\\"}, L"E:\\", L"copy", L"/OverwriteAll", tree);
    EXPECT_EQ(result.missing.first, (std::vector<std::wstring>{L"C:\\data\\Docs\\f2.txt", L"C:\\data\\Docs\\f3.txt",
                                                               L"C:\\data\\Docs\\f4.txt"}));
    EXPECT_EQ(result.missing.count, 4u);
    EXPECT_EQ(result.sizeDiffers.first, (std::vector<std::wstring>{L"E:\\Docs\\f1.txt"}));
    EXPECT_EQ(core::LandingReportLines(result),
              (std::vector<std::wstring>{
                  L"Checked on the drive: 0 files there",
                  L"4 files missing on the drive: C:\\data\\Docs\\f2.txt, C:\\data\\Docs\\f3.txt, C:\\data\\Docs\\f4.txt, ...",
                  L"1 file differs in size: E:\\Docs\\f1.txt"}));
}

TEST(LandingCheck, NamesAFileBelowAListedDriveAsTheJoinSpellsIt) {
    MemoryTree tree;
    tree.add(L"D:", {{L"f.txt", 1}, {L"sub\\g.txt", 2}});
    const LandingResult result = CheckLanding({L"D:"}, L"E:\\", L"Copy", L"/OverwriteAll", tree);
    EXPECT_EQ(result.missing.first, (std::vector<std::wstring>{L"D:f.txt", L"D:sub\\g.txt"}));
}

TEST(LandingCheck, CopyWithNoFolderOnTheDriveMissesEveryFileAndTwoFoldersShareOne) {
    MemoryTree tree;
    tree.add(L"C:\\2023\\Family", {{L"x.jpg", 1}});
    tree.add(L"D:\\Old\\Family", {{L"y.jpg", 2}});
    tree.add(L"C:\\Music", {{L"m.mp3", 3}, {L"n.mp3", 4}});
    tree.add(L"E:\\Family", {{L"x.jpg", 1}, {L"y.jpg", 2}});
    const LandingResult result =
        CheckLanding({L"C:\\2023\\Family", L"D:\\Old\\Family", L"C:\\Music"}, L"E:\\", L"Copy", L"/OverwriteOlder", tree);
    EXPECT_EQ(countsOf(result), (Counts{2, 2, 0, 0, false}));
    EXPECT_EQ(core::LandingReportLines(result).front(), L"Checked on the drive: 2 files there");
}

TEST(LandingCheck, MoveLeavesNothingBehindAndEveryFolderOnTheDrive) {
    MemoryTree tree;
    tree.add(L"E:\\Alpha", {{L"a.txt", 1}, {L"deep\\b.txt", 2}});
    tree.add(L"E:\\Gamma", {});
    tree.add(L"C:\\root\\Gamma", {{L"stuck.txt", 1}});
    // Alpha is gone from its source whole; Beta never reached the drive.
    const LandingResult moved = CheckLanding({L"C:\\root\\Alpha"}, L"E:\\", L"Move", L"/OverwriteOlder", tree);
    EXPECT_TRUE(moved.moved);
    EXPECT_EQ(countsOf(moved), (Counts{2, 0, 0, 0, true}));
    EXPECT_EQ(core::LandingReportLines(moved), (std::vector<std::wstring>{L"Checked on the drive: all 2 files there"}));

    const LandingResult partly =
        CheckLanding({L"C:\\root\\Alpha", L"C:\\root\\Beta", L"C:\\root\\Gamma"}, L"E:\\", L"Move", L"", tree);
    EXPECT_EQ(countsOf(partly), (Counts{2, 1, 0, 1, false}));
    EXPECT_EQ(partly.missing.first, (std::vector<std::wstring>{L"E:\\Beta"}));
    EXPECT_EQ(partly.leftBehind.first, (std::vector<std::wstring>{L"C:\\root\\Gamma\\stuck.txt"}));
}

TEST(LandingCheck, TestChecksNothing) {
    MemoryTree tree;
    tree.add(L"C:\\root\\Alpha", {{L"a.txt", 1}});
    const LandingResult result = CheckLanding({L"C:\\root\\Alpha"}, L"E:\\", L"Test", L"/OverwriteOlder", tree);
    EXPECT_FALSE(result.checked);
    EXPECT_FALSE(result.allThere());
    EXPECT_TRUE(tree.walked.empty());
    EXPECT_EQ(core::LandingReportLines(result), (std::vector<std::wstring>{L"Nothing to check on the drive after a test"}));
}

TEST(LandingCheck, CountsAreGroupedByThousands) {
    const std::pair<std::uint64_t, const wchar_t*> cases[] = {
        {0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {3210, L"3,210"}, {1234567, L"1,234,567"}};
    for (const auto& [count, text] : cases) EXPECT_EQ(core::GroupedCount(count), text);
}

}  // namespace
