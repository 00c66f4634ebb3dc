/*
 * Checks how the outcome of a copy or move is judged, by running CheckLanding and
 * CheckLandingLater on folders held in memory. Each test fills a MemoryTree with source and drive
 * folders, passes the listed folders, target root, operation and processing switch, and compares
 * the counts, named paths or report lines. A listed folder is looked for on the target root under
 * its last name, so C:\data\Photos is compared with E:\Photos. The tree answers walks from one map
 * and existence from a separate set, which add fills together.
 */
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
    // Keys carry no trailing backslash, because walk strips it before the lookup; an entry filed
    // with one would not be found.
    std::map<std::wstring, std::vector<std::pair<std::wstring, std::uint64_t>>> files;
    std::set<std::wstring> folders;
    std::map<std::wstring, std::vector<std::wstring>> refused;  // folders below a walked one that cannot be listed

    void walk(const std::wstring& walkedFolder, core::TreeVisitor& visitor) override {
        std::wstring folder = walkedFolder;
        if (folder.ends_with(L'\\')) folder.pop_back();  // as the machine's walk takes it
        walked.push_back(folder);
        // operator[] makes an empty entry for an unknown folder, so walking a missing one visits
        // no files instead of throwing. The lookup is exact, letter case included.
        for (const auto& [place, size] : files[folder]) {
            // The place is split at its last backslash: 2024\b.jpg is reported as folder 2024 and
            // file b.jpg, while a.jpg goes out with an empty folder.
            const std::size_t slash = place.rfind(L'\\');
            if (slash == std::wstring::npos)
                visitor.file(L"", place, size);
            else
                visitor.file(std::wstring_view(place).substr(0, slash), std::wstring_view(place).substr(slash + 1), size);
        }
        for (const std::wstring& below : refused[folder]) visitor.unreadable(below);
    }
    bool folderExists(const std::wstring& folder) override { return folders.count(folder) != 0; }
    // Registers the folder even when it has no entries, which is how a test sets up an existing
    // but empty folder. A second call for the same folder replaces its files.
    void add(const std::wstring& folder, std::vector<std::pair<std::wstring, std::uint64_t>> entries) {
        folders.insert(folder);
        files[folder] = std::move(entries);
    }
    // Keeps a record of each walk, so a test can also prove that none took place.
    std::vector<std::wstring> walked;
};

// Gathers the main numbers so that one comparison covers them. Replaced files and unreadable
// folders are not among them, so allThere can be false while missing, differs and left are all 0.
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
    // The file of 0 bytes has to count as there like any other when the drive holds it, and as
    // missing when the drive does not.
    const std::vector<std::pair<std::wstring, std::uint64_t>> source{{L"a.jpg", 10}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}};
    // Each of the three source files ends up as there, missing or differing, so the first three
    // numbers add up to 3 in each case. Files found only on the drive, such as extra.txt, are not
    // counted. The renamed copy "a (1).jpg" has the right 10 bytes, but a.jpg itself has 11 and
    // still differs.
    const Case cases[] = {
        {"all there", {{L"a.jpg", 10}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}, {L"extra.txt", 1}}, L"/OverwriteAll", {3, 0, 0, 0, true}},
        {"names in another case", {{L"A.JPG", 10}, {L"2024\\B.jpg", 20}, {L"2024\\c.JPG", 0}}, L"/OverwriteAll", {3, 0, 0, 0, true}},
        {"one missing", {{L"a.jpg", 10}, {L"2024\\c.jpg", 0}}, L"/OverwriteAll", {2, 1, 0, 0, false}},
        {"one in another folder", {{L"a.jpg", 10}, {L"b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/OverwriteAll", {2, 1, 0, 0, false}},
        {"size differs after overwriting", {{L"a.jpg", 11}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/OverwriteAll", {2, 0, 1, 0, false}},
        {"size differs, kept as newer", {{L"a.jpg", 11}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/OverwriteOlder", {2, 0, 1, 0, false}},
        {"size differs, skipped", {{L"a.jpg", 11}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/SkipAll", {2, 0, 1, 0, false}},
        {"size differs, copy renamed", {{L"a.jpg", 11}, {L"a (1).jpg", 10}, {L"2024\\b.jpg", 20}, {L"2024\\c.jpg", 0}}, L"/RenameCopied", {2, 0, 1, 0, false}},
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
    // Only f1.txt is on the drive, with 2 bytes instead of 1, so one file differs and four are
    // missing.
    tree.add(L"E:\\Docs", {{L"f1.txt", 2}});
    // The trailing backslash must not hide the folder's name, and the operation is recognized in
    // lower case too.
    const LandingResult result = CheckLanding({L"C:\\data\\Docs\\"}, L"E:\\", L"copy", L"/OverwriteAll", tree);
    // Named by their place on the drive, where the user looks for them.
    EXPECT_EQ(result.missing.first,
              (std::vector<std::wstring>{L"E:\\Docs\\f2.txt", L"E:\\Docs\\f3.txt", L"E:\\Docs\\f4.txt"}));
    // The count goes on past the three paths kept by name, and the report shows the rest as an
    // ellipsis.
    EXPECT_EQ(result.missing.count, 4u);
    EXPECT_EQ(result.sizeDiffers.first, (std::vector<std::wstring>{L"E:\\Docs\\f1.txt"}));
    EXPECT_EQ(core::LandingReportLines(result),
              (std::vector<std::wstring>{
                  L"Checked on the drive: 0 of 5 files there",
                  L"4 files missing on the drive: E:\\Docs\\f2.txt, E:\\Docs\\f3.txt, E:\\Docs\\f4.txt, ...",
                  L"1 file differs in size: E:\\Docs\\f1.txt"}));
}

TEST(LandingCheck, NamesAFileOfAListedDriveAtItsPlaceOnTheTargetsRoot) {
    MemoryTree tree;
    // A drive has no folder name to carry over, so its files belong directly on the target's root:
    // sub\g.txt of D: is expected at E:\sub\g.txt. E: is left empty here so that both paths are
    // reported as missing.
    tree.add(L"D:", {{L"f.txt", 1}, {L"sub\\g.txt", 2}});
    const LandingResult result = CheckLanding({L"D:"}, L"E:\\", L"Copy", L"/OverwriteAll", tree);
    EXPECT_EQ(result.missing.first, (std::vector<std::wstring>{L"E:\\f.txt", L"E:\\sub\\g.txt"}));
}

TEST(LandingCheck, CopyWithNoFolderOnTheDriveMissesEveryFileAndTwoFoldersShareOne) {
    MemoryTree tree;
    tree.add(L"C:\\2023\\Family", {{L"x.jpg", 1}});
    tree.add(L"D:\\Old\\Family", {{L"y.jpg", 2}});
    tree.add(L"C:\\Music", {{L"m.mp3", 3}, {L"n.mp3", 4}});
    // Both Family folders share this one, which holds a file from each. Music has no folder on the
    // drive, so its two files are missing, giving 2 of 4 there.
    tree.add(L"E:\\Family", {{L"x.jpg", 1}, {L"y.jpg", 2}});
    const LandingResult result =
        CheckLanding({L"C:\\2023\\Family", L"D:\\Old\\Family", L"C:\\Music"}, L"E:\\", L"Copy", L"/OverwriteOlder", tree);
    EXPECT_EQ(countsOf(result), (Counts{2, 2, 0, 0, false}));
    EXPECT_EQ(core::LandingReportLines(result).front(), L"Checked on the drive: 2 of 4 files there");
}

TEST(LandingCheck, AnythingNotSeenToBeTheSourcesMakesTheCopyNotWhole) {
    struct Case {
        const char* what;
        const wchar_t* processing;
        std::vector<std::pair<std::wstring, std::uint64_t>> onDrive;  // under E:\\Photos
        const wchar_t* refusedOn;                                     // the walked folder with a folder it cannot list
        std::vector<std::wstring> lines;
    };
    // In the first two cases the file itself is found, 1 of 1, but the unreadable folder alone
    // keeps the copy from counting as whole. In the last two, the report names /OverwriteOlder by
    // its label and shows /SkipNewer as typed.
    const Case cases[] = {
        {"a source folder that cannot be read", L"/OverwriteOlder", {{L"a.jpg", 10}}, L"C:\\data\\Photos", {L"Checked on the drive: 1 of 1 file there", L"1 folder could not be read"}},
        {"a drive folder that cannot be read", L"/OverwriteOlder", {{L"a.jpg", 10}}, L"E:\\Photos", {L"Checked on the drive: 1 of 1 file there", L"1 folder could not be read"}},
        {"cut short and kept as newer", L"/OverwriteOlder", {{L"a.jpg", 4}}, L"", {L"Checked on the drive: 0 of 1 file there", L"1 file kept at another size by Overwrite Older: E:\\Photos\\a.jpg"}},
        {"kept by a switch typed in", L"/SkipNewer", {{L"a.jpg", 4}}, L"", {L"Checked on the drive: 0 of 1 file there", L"1 file kept at another size by /SkipNewer: E:\\Photos\\a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryTree tree;
        tree.add(L"C:\\data\\Photos", {{L"a.jpg", 10}});
        tree.add(L"E:\\Photos", c.onDrive);
        // With an empty refusedOn the entry sits under a name that is none of the case's folders,
        // so no unreadable folder is reported.
        tree.refused[c.refusedOn] = {L"private"};
        const LandingResult result = CheckLanding({L"C:\\data\\Photos"}, L"E:\\", L"Copy", c.processing, tree);
        EXPECT_FALSE(result.allThere());
        EXPECT_EQ(core::LandingReportLines(result), c.lines);
    }
}

// Beach of both folders lands in E:\\Beach: one sunset.txt can be there.
TEST(LandingCheck, AFileReplacedByAnotherListedFoldersFileOfTheSameNameIsNotThere) {
    struct Case {
        const char* what;
        std::uint64_t onDrive;  // the size of E:\\Beach\\sunset.txt
        Counts expected;
        std::vector<std::wstring> lines;
    };
    // The size on the drive decides whose file survived: 7 bytes is the one from Drafts, 5 the one
    // from Holidays 2024, and the other is reported as replaced. With 1 byte neither matches, so
    // the later folder's file counts as differing and the earlier one's as replaced. Together with
    // shell.jpg each case accounts for 3 files.
    const Case cases[] = {
        {"the later one's", 7, {2, 0, 0, 0, false}, {L"Checked on the drive: 2 of 3 files there", L"1 file replaced on the drive by a file of the same name from another listed folder: C:\\Holidays 2024\\Beach\\sunset.txt"}},
        {"the earlier one's, kept as newer", 5, {2, 0, 0, 0, false}, {L"Checked on the drive: 2 of 3 files there", L"1 file replaced on the drive by a file of the same name from another listed folder: C:\\Drafts\\Beach\\sunset.txt"}},
        {"neither one's", 1, {1, 0, 1, 0, false}, {L"Checked on the drive: 1 of 3 files there", L"1 file kept at another size by Overwrite Older: E:\\Beach\\sunset.txt", L"1 file replaced on the drive by a file of the same name from another listed folder: C:\\Holidays 2024\\Beach\\sunset.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryTree tree;
        tree.add(L"C:\\Holidays 2024\\Beach", {{L"sunset.txt", 5}, {L"shell.jpg", 2}});
        tree.add(L"C:\\Drafts\\Beach", {{L"sunset.txt", 7}});
        tree.add(L"E:\\Beach", {{L"sunset.txt", c.onDrive}, {L"shell.jpg", 2}});
        const LandingResult result = CheckLanding({L"C:\\Holidays 2024\\Beach", L"C:\\Drafts\\Beach"}, L"E:\\", L"Copy",
                                                  L"/OverwriteOlder", tree);
        EXPECT_EQ(countsOf(result), c.expected);
        EXPECT_EQ(result.replaced.count, 1u);
        EXPECT_EQ(core::LandingReportLines(result), c.lines);
    }
    // One folder listed twice lands once, on itself.
    MemoryTree tree;
    // The second listing differs only in letter case and is taken as the same folder, so its file
    // counts once and is not reported as replaced by itself.
    tree.add(L"C:\\Drafts\\Beach", {{L"sunset.txt", 7}});
    tree.add(L"E:\\Beach", {{L"sunset.txt", 7}});
    const LandingResult twice =
        CheckLanding({L"C:\\Drafts\\Beach", L"c:\\drafts\\beach"}, L"E:\\", L"Copy", L"/OverwriteAll", tree);
    EXPECT_EQ(countsOf(twice), (Counts{1, 0, 0, 0, true}));
}

TEST(LandingCheck, ALaterCheckLeavesOutWhatItCannotCompareAndSaysWhenNothingIsLeft) {
    struct Case {
        const char* what;
        std::vector<std::wstring> folders;
        std::uint64_t notKept;
        bool nothingChecked;
        std::vector<std::wstring> lines;
    };
    // Folders gone from the source and the notKept number both end up as listed folders not
    // checked, and the first line then says "1 of 1" instead of "all 1". When nothing can be
    // compared, the wording depends on whether any folder names were given, not on notKept.
    const Case cases[] = {
        {"all there", {L"C:\\root\\Alpha"}, 0, false, {L"Checked on the drive: all 1 file there"}},
        {"one gone from the source", {L"C:\\root\\Alpha", L"C:\\root\\Gone"}, 0, false, {L"Checked on the drive: 1 of 1 file there", L"1 listed folder not checked: C:\\root\\Gone"}},
        {"some not kept in the record", {L"C:\\root\\Alpha"}, 2, false, {L"Checked on the drive: 1 of 1 file there", L"2 listed folders not checked"}},
        {"none there now", {L"C:\\root\\Gone"}, 0, true, {L"Nothing checked on the drive: none of the copied folders is there now"}},
        {"none known", {}, 3, true, {L"Nothing checked on the drive: the record does not say which folders were copied"}},
        {"none at all", {}, 0, true, {L"Nothing checked on the drive: the record does not say which folders were copied"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryTree tree;
        tree.add(L"C:\\root\\Alpha", {{L"a.txt", 1}});
        tree.add(L"E:\\Alpha", {{L"a.txt", 1}});
        // The drive still holds this folder, but with its source gone there is nothing to compare
        // it with, so g.txt must not raise the count.
        tree.add(L"E:\\Gone", {{L"g.txt", 1}});
        const LandingResult result =
            core::CheckLandingLater(c.folders, c.notKept, L"E:\\", L"Copy", L"/OverwriteOlder", tree);
        EXPECT_EQ(result.nothingChecked(), c.nothingChecked);
        // The expected answer is read off the first report line: among these cases, "all " occurs
        // only in the wording for a whole copy. Rewording those lines can break this check.
        EXPECT_EQ(result.allThere(), c.lines.front().find(L"all ") != std::wstring::npos);
        EXPECT_EQ(core::LandingReportLines(result), c.lines);
    }
}

TEST(LandingCheck, MoveLeavesNothingBehindAndEveryFolderOnTheDrive) {
    MemoryTree tree;
    tree.add(L"E:\\Alpha", {{L"a.txt", 1}, {L"deep\\b.txt", 2}});
    // Gamma exists on the drive without files, so it is not missing, and the file still in its
    // source shows up as left behind.
    tree.add(L"E:\\Gamma", {});
    tree.add(L"C:\\root\\Gamma", {{L"stuck.txt", 1}});
    // Alpha is gone from its source whole; Beta never reached the drive.
    const LandingResult moved = CheckLanding({L"C:\\root\\Alpha"}, L"E:\\", L"Move", L"/OverwriteOlder", tree);
    EXPECT_TRUE(moved.moved);
    EXPECT_EQ(countsOf(moved), (Counts{2, 0, 0, 0, true}));
    EXPECT_EQ(core::LandingReportLines(moved), (std::vector<std::wstring>{L"Checked on the drive: all 2 files there"}));

    const LandingResult partly =
        CheckLanding({L"C:\\root\\Alpha", L"C:\\root\\Beta", L"C:\\root\\Gamma"}, L"E:\\", L"Move", L"", tree);
    // Alpha gives the 2 there, Beta 1 missing and Gamma 1 left behind. A missing folder counts
    // once and is named as a folder on the drive, whereas a file left behind is named by its
    // source path.
    EXPECT_EQ(countsOf(partly), (Counts{2, 1, 0, 1, false}));
    EXPECT_EQ(partly.missing.first, (std::vector<std::wstring>{L"E:\\Beta"}));
    EXPECT_EQ(partly.leftBehind.first, (std::vector<std::wstring>{L"C:\\root\\Gamma\\stuck.txt"}));
}

TEST(LandingCheck, TestChecksNothing) {
    MemoryTree tree;
    tree.add(L"C:\\root\\Alpha", {{L"a.txt", 1}});
    const LandingResult result = CheckLanding({L"C:\\root\\Alpha"}, L"E:\\", L"Test", L"/OverwriteOlder", tree);
    // allThere is false here although nothing went wrong, so checked is what tells a skipped check
    // from a failed one. The empty list of walks shows that no folder was read.
    EXPECT_FALSE(result.checked);
    EXPECT_FALSE(result.allThere());
    EXPECT_TRUE(tree.walked.empty());
    EXPECT_EQ(core::LandingReportLines(result), (std::vector<std::wstring>{L"Nothing to check on the drive after a test"}));
}

TEST(LandingCheck, CountsAreGroupedByThousands) {
    // The values lie on both sides of the first separator, 999 and 1,000, and reach a number that
    // needs two.
    const std::pair<std::uint64_t, const wchar_t*> cases[] = {
        {0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {3210, L"3,210"}, {1234567, L"1,234,567"}};
    for (const auto& [count, text] : cases) EXPECT_EQ(core::GroupedCount(count), text);
}

}  // namespace
