/*
 * Checks the wording and the rules of the report made before a copy starts. The formatters turn
 * counts, sizes and time limits into text; two rules judge the file system and the operation;
 * PreflightSummary and PreflightWarnings combine a TreeMeasure of the source folders with a
 * VolumeSpace of the target. No disk is read: each test fills in the figures by hand and compares
 * whole sentences, so a change of wording has to be made here too.
 */
#include "core/PreflightReport.h"

#include <gtest/gtest.h>

namespace core {
namespace {

constexpr std::uint64_t KiB = 1024, MiB = KiB * KiB, GiB = MiB * KiB, TiB = GiB * KiB;

TEST(PreflightFormats, CountsAndSizesReadTheSameOnEveryMachine) {
    // Commas separate the thousands whatever the locale, up to the largest 64-bit value.
    const std::pair<std::uint64_t, const wchar_t*> counts[] = {
        {0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {3210, L"3,210"}, {1234567, L"1,234,567"},
        {18446744073709551615u, L"18,446,744,073,709,551,615"}};
    for (const auto& [count, text] : counts) EXPECT_EQ(FormatCount(count), text);

    // The unit changes at exactly 1024 of the one before, and the digits after the first decimal
    // are dropped. 12 GiB and 400 MiB are 12.39, shown as 12.3; the largest 64-bit value is just
    // below 16 EB and shows as 15.9.
    const std::pair<std::uint64_t, const wchar_t*> sizes[] = {
        {0, L"0 bytes"},
        {1, L"1 byte"},
        {1023, L"1,023 bytes"},
        {1024, L"1.0 KB"},
        {1535, L"1.4 KB"},       // 1.499: cut, not rounded
        {MiB - 1, L"1,023.9 KB"},  // never "1,024.0 KB"
        {MiB, L"1.0 MB"},
        {12 * GiB + 400 * MiB, L"12.3 GB"},
        {4 * GiB, L"4.0 GB"},
        {5 * TiB + TiB / 2, L"5.5 TB"},
        {18446744073709551615u, L"15.9 EB"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(FormatSize(bytes), text) << bytes;

    // Whole seconds are written in seconds, and zero counts as whole; a bound with a fraction of a
    // second is written in milliseconds.
    EXPECT_EQ(FormatBound(std::chrono::seconds(5)), L"5 s");
    EXPECT_EQ(FormatBound(std::chrono::milliseconds(250)), L"250 ms");
    EXPECT_EQ(FormatBound(std::chrono::milliseconds(0)), L"0 s");
}

// As GetVolumeInformationW names the file systems: FAT covers FAT12 and FAT16.
TEST(PreflightRules, OnlyFatAndFat32LimitFilesBelow4GiB) {
    // The name is compared whole and without regard to case: "exFAT" does not match for containing
    // "FAT", nor does "FAT32" with a blank behind it. An empty name, as for an unknown file
    // system, sets no limit.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"FAT32", true}, {L"FAT", true}, {L"fat32", true}, {L"exFAT", false},
        {L"NTFS", false}, {L"", false},   {L"ReFS", false}, {L"FAT32 ", false},
    };
    for (const auto& [name, limited] : cases) EXPECT_EQ(LimitsFilesBelow4GiB(name), limited) << name;
}

TEST(PreflightRules, OnlyTheTestOperationLeavesTheTargetAlone) {
    // Case does not matter, but the word must match whole. Whatever is not "Test", even an empty
    // operation or one with a trailing blank, is taken to write.
    EXPECT_FALSE(WritesToTarget(L"Test"));
    EXPECT_FALSE(WritesToTarget(L"test"));
    EXPECT_TRUE(WritesToTarget(L"Copy"));
    EXPECT_TRUE(WritesToTarget(L"Move"));
    EXPECT_TRUE(WritesToTarget(L""));
    EXPECT_TRUE(WritesToTarget(L"Test "));
}

// The other fields keep their defaults, a complete measure with nothing unreadable, large or long,
// so that a test sets only what it is about.
TreeMeasure Measured(std::uint64_t bytes, std::uint64_t files) {
    TreeMeasure measure;
    measure.bytes = bytes;
    measure.files = files;
    return measure;
}

TEST(PreflightSummary, SaysSizeFilesFreeSpaceAndFileSystem) {
    struct Case {
        const char* what;
        TreeMeasure measure;
        VolumeSpace volume;
        const wchar_t* line;
    };
    TreeMeasure unreadable = Measured(10 * GiB, 3210);
    // Unreadable folders add a note but leave the size without "at least"; only an incomplete
    // measure makes it a lower bound.
    unreadable.unreadable = 2;
    TreeMeasure stopped = Measured(GiB + GiB / 2, 1);
    stopped.complete = false;
    TreeMeasure both = stopped;
    both.unreadable = 1;
    // The notes on unreadable folders and on the stop share one pair of brackets, parted by a
    // semicolon. An empty file system name drops its brackets, and a missing free space replaces
    // the whole second half. Counts of one take the singular.
    const Case cases[] = {
        {"the usual", Measured(12 * GiB + 450 * MiB, 3210), {57 * GiB + 200 * MiB, L"FAT32"},
         L"Size to copy: 12.4 GB in 3,210 files; E:\\ has 57.1 GB free (FAT32)"},
        {"one file", Measured(1, 1), {1023, L"NTFS"}, L"Size to copy: 1 byte in 1 file; E:\\ has 1,023 bytes free (NTFS)"},
        {"nothing", Measured(0, 0), {0, L"exFAT"}, L"Size to copy: 0 bytes in 0 files; E:\\ has 0 bytes free (exFAT)"},
        {"unreadable folders", unreadable, {TiB, L"NTFS"},
         L"Size to copy: 10.0 GB in 3,210 files (2 folders unreadable); E:\\ has 1.0 TB free (NTFS)"},
        {"stopped at the bound", stopped, {TiB, L"NTFS"},
         L"Size to copy: at least 1.5 GB in 1 file (measuring stopped after 5 s); E:\\ has 1.0 TB free (NTFS)"},
        {"both", both, {TiB, L"NTFS"},
         L"Size to copy: at least 1.5 GB in 1 file (1 folder unreadable; measuring stopped after 5 s); "
         L"E:\\ has 1.0 TB free (NTFS)"},
        {"drive that does not answer", Measured(5, 1), {std::nullopt, L""},
         L"Size to copy: 5 bytes in 1 file; E:\\ free space unknown"},
        {"file system unknown", Measured(5, 1), {MiB, L""}, L"Size to copy: 5 bytes in 1 file; E:\\ has 1.0 MB free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PreflightSummary(c.measure, c.volume, L"E:\\", std::chrono::seconds(5)), c.line);
    }
}

TEST(PreflightWarnings, NoneWhenEverythingFits) {
    EXPECT_TRUE(PreflightWarnings(Measured(GiB, 10), {2 * GiB, L"FAT32"}, L"E:\\", L"/OverwriteOlder").empty());
    EXPECT_TRUE(PreflightWarnings(Measured(GiB, 10), {GiB, L"NTFS"}, L"E:\\", L"/OverwriteOlder").empty())
        << "exactly as large as the room fits";
    // With the free space unknown there is nothing to compare the size with, so no warning is
    // given.
    EXPECT_TRUE(PreflightWarnings(Measured(GiB, 10), {std::nullopt, L""}, L"E:\\", L"/OverwriteOlder").empty());
}

TEST(PreflightWarnings, ASetLargerThanTheRoomNamesWhatTheSwitchMayLeaveOut) {
    // The switch is recognised in any case and printed in its usual spelling: "/skipall" comes out
    // as "/SkipAll". The renaming switches get no hint, as files already on the target do not
    // lessen what they write. An unknown switch is not quoted; the text speaks of the copy tool
    // instead.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"/OverwriteOlder", L"; files already on E:\\ that /OverwriteOlder skips may make it fit"},
        {L"/skipall", L"; files already on E:\\ that /SkipAll skips may make it fit"},
        {L"/OverwriteDiffSize", L"; files already on E:\\ that /OverwriteDiffSize skips may make it fit"},
        {L"/OverwriteAll", L"; files already on E:\\ that /OverwriteAll replaces may make it fit"},
        {L"/RenameCopied", L""},
        {L"/RenameDestination", L""},
        {L"whatever typed", L"; files already on E:\\ that the copy tool skips may make it fit"},
    };
    for (const auto& [processing, hint] : cases) {
        EXPECT_EQ(PreflightWarnings(Measured(12 * GiB, 5), {8 * GiB, L"NTFS"}, L"E:\\", processing),
                  (std::vector<std::wstring>{
                      std::wstring(L"The folders to copy (12.0 GB) are larger than the free space on E:\\ (8.0 GB)") +
                      hint}))
            << processing;
    }
}

TEST(PreflightWarnings, LargeFilesOnlyForAFatTargetAndLongPathsAlways) {
    // Four large files, one more than a warning names, so that the last shows only as "and 1
    // more".
    TreeMeasure measure = Measured(20 * GiB, 7);
    for (const wchar_t* path : {L"C:\\v\\a.mkv", L"C:\\v\\b.mkv", L"C:\\v\\c.mkv", L"C:\\v\\d.mkv"})
        measure.largeFiles.add(path);
    // The path itself is short: the report takes the measure's word for it and does not check the
    // length again.
    measure.longTargetPaths.add(L"E:\\v\\deep");
    const std::wstring longPaths =
        L"1 target path has 260 characters or more, too many for programs that are not long-path aware: "
        L"\"E:\\v\\deep\"";
    struct Case {
        const wchar_t* fileSystem;
        std::vector<std::wstring> warnings;
    };
    const Case cases[] = {
        {L"FAT32",
         {L"E:\\ (FAT32) cannot hold files of 4 GB or more; 4 files are that large: \"C:\\v\\a.mkv\", "
          L"\"C:\\v\\b.mkv\", \"C:\\v\\c.mkv\" and 1 more",
          longPaths}},
        {L"FAT",
         {L"E:\\ (FAT) cannot hold files of 4 GB or more; 4 files are that large: \"C:\\v\\a.mkv\", "
          L"\"C:\\v\\b.mkv\", \"C:\\v\\c.mkv\" and 1 more",
          longPaths}},
        {L"exFAT", {longPaths}},
        {L"NTFS", {longPaths}},
        {L"", {longPaths}},
    };
    // With 1 TB free the 20 GB fit, so no warning about the room mixes in.
    for (const Case& c : cases)
        EXPECT_EQ(PreflightWarnings(measure, {TiB, c.fileSystem}, L"E:\\", L"/OverwriteOlder"), c.warnings)
            << c.fileSystem;
}

// 300 one-byte files are 300 bytes of data and 1.2 MB on a drive of 4 KB
// clusters: too much for 1 MB free, which the bytes alone would pass.
TEST(PreflightWarnings, TheRoomIsComparedWithWhatTheFilesTakeInTheDrivesClusters) {
    TreeMeasure measure = Measured(300, 300);
    // Step n holds the sum for clusters of 512 << n bytes, and each one-byte file takes one whole
    // cluster. Step 3 is 4096 bytes: 300 * 4096 = 1,228,800, or 1.17 MB, which the warning shows
    // as 1.1.
    for (std::size_t step = 0; step < ClusterSizeSteps; ++step) measure.clusterRounded[step] = 300 * (512u << step);
    EXPECT_EQ(PreflightWarnings(measure, {MiB, L"NTFS", 4 * KiB}, L"G:\\", L"/RenameCopied"),
              (std::vector<std::wstring>{L"The folders to copy (300 bytes, taking 1.1 MB in clusters of 4.0 KB) are "
                                         L"larger than the free space on G:\\ (1.0 MB)"}));
    EXPECT_TRUE(PreflightWarnings(measure, {MiB, L"NTFS", 512}, L"G:\\", L"/RenameCopied").empty())
        << "150 KB in clusters of 512 bytes fit";
    EXPECT_TRUE(PreflightWarnings(measure, {MiB, L"NTFS", std::nullopt}, L"G:\\", L"/RenameCopied").empty())
        << "an unknown cluster size leaves the bytes";
}

// A folder listed twice is copied twice only by a switch that renames.
TEST(PreflightWarnings, FoldersListedAgainCountOnlyForARenamingSwitch) {
    TreeMeasure measure = Measured(6 * GiB, 10);
    // One further listing of the same 6 GB and 10 files. A renaming switch adds it to the first,
    // 12 GB against 10 free; for the others only the first 6 GB count, and they fit.
    measure.repeated = {1, 6 * GiB, 10, {}};
    const VolumeSpace volume{10 * GiB, L"NTFS"};
    EXPECT_TRUE(PreflightWarnings(measure, volume, L"E:\\", L"/OverwriteOlder").empty());
    EXPECT_TRUE(PreflightWarnings(measure, volume, L"E:\\", L"/SkipAll").empty());
    for (const wchar_t* renaming : {L"/RenameCopied", L"/renamedestination"})
        EXPECT_EQ(PreflightWarnings(measure, volume, L"E:\\", renaming),
                  (std::vector<std::wstring>{
                      L"The folders to copy (12.0 GB) are larger than the free space on E:\\ (10.0 GB)"}))
            << renaming;
}

TEST(PreflightWarnings, LongTargetFoldersAndFoldersMergedByNameAreNamed) {
    TreeMeasure measure = Measured(GiB, 7);
    measure.longTargetFolders.add(L"E:\\v\\deep");
    measure.longTargetFolders.add(L"E:\\v\\deeper");
    // The merged folder is spelled after the first of its group, "Music" although one source is
    // "music". A group of two is named in full, one of four with three names and a count.
    measure.sameTargetFolder = {{L"C:\\2023\\Family", L"D:\\Old\\Family"},
                                {L"C:\\a\\Music", L"C:\\b\\music", L"C:\\c\\Music", L"C:\\d\\Music"}};
    // The order is part of the check: long folders come before merged ones, and the groups keep
    // the order of the measure.
    EXPECT_EQ(PreflightWarnings(measure, {TiB, L"NTFS"}, L"E:\\", L"/OverwriteOlder"),
              (std::vector<std::wstring>{
                  L"2 target folders have 248 characters or more, too many for programs that are not long-path "
                  L"aware to create: \"E:\\v\\deep\", \"E:\\v\\deeper\"",
                  L"2 listed folders have the same name and are merged in one folder, \"E:\\Family\": "
                  L"\"C:\\2023\\Family\", \"D:\\Old\\Family\"",
                  L"4 listed folders have the same name and are merged in one folder, \"E:\\Music\": "
                  L"\"C:\\a\\Music\", \"C:\\b\\music\", \"C:\\c\\Music\" and 1 more"}));
}

TEST(PreflightWarnings, AStoppedMeasureGivesLowerBounds) {
    TreeMeasure measure = Measured(9 * GiB, 2);
    // A stopped measure puts "at least" before each of its own figures, while the free space stays
    // exact. The warning about the room still holds: 9 GB already exceed the 8 free, and more
    // files could only add to them.
    measure.complete = false;
    measure.largeFiles.add(L"C:\\big.iso");
    measure.longTargetPaths.add(L"E:\\x");
    measure.longTargetPaths.add(L"E:\\y");
    EXPECT_EQ(PreflightWarnings(measure, {8 * GiB, L"FAT32"}, L"E:\\", L"/RenameCopied"),
              (std::vector<std::wstring>{
                  L"The folders to copy (at least 9.0 GB) are larger than the free space on E:\\ (8.0 GB)",
                  L"E:\\ (FAT32) cannot hold files of 4 GB or more; at least 1 file is that large: \"C:\\big.iso\"",
                  L"at least 2 target paths have 260 characters or more, too many for programs that are not "
                  L"long-path aware: \"E:\\x\", \"E:\\y\""}));
}

}  // namespace
}  // namespace core
