// The exit code a script reads once the copy tool has ended: the check's
// verdict, never better than what was seen.
#include "core/UnattendedExit.h"

#include <gtest/gtest.h>

#include "core/RunLogFiles.h"

namespace core {
namespace {

// A check that found nothing wrong: two folders compared and the given number of files there. The
// cases below take it and spoil one field each, so that a changed verdict has a single cause.
LandingResult Checked(std::uint64_t there) {
    LandingResult check;
    check.checked = true;
    check.foldersChecked = 2;
    check.there = there;
    return check;
}

// For a copy or move the check outranks the tool's own code. A tool that reports 1 after a whole
// copy only lowers the result to WholeWithWarnings, while a missing file gives NotWhole even when
// the tool reports 0. If nothing was compared, the result is ToolFailed and not success.
TEST(UnattendedExit, TheCheckDecidesTheCodeOfACopyOrMove) {
    LandingResult missing = Checked(3);
    missing.missing.count = 1;
    LandingResult differs = Checked(3);
    differs.sizeDiffers.count = 1;
    differs.mayDiffer = true;  // kept by the existing-file switch: still not the source's file
    LandingResult unreadable = Checked(3);
    unreadable.unreadable = 1;
    LandingResult leftBehind = Checked(3);
    leftBehind.moved = true;
    leftBehind.leftBehind.count = 2;
    LandingResult notChecked = Checked(3);
    notChecked.notChecked.count = 1;
    LandingResult nothing = Checked(0);
    nothing.foldersChecked = 0;
    // Left at its defaults for the cases without a check: the drive gone, an unknown operation,
    // and the test runs.
    const LandingResult unchecked;

    struct Case {
        const char* name;
        const wchar_t* operation;
        // Empty means the tool's code is unknown, which is not the same as 0: a run that would be
        // Whole becomes WholeWithWarnings.
        std::optional<std::uint32_t> toolExit;
        bool driveFound;
        LandingResult check;
        std::size_t warnings;
        UnattendedExit expected;
    };
    using E = UnattendedExit;
    // A test writes nothing that could be checked, so there the tool's code decides: 0 is Whole, 1
    // is NotWhole. The operations copy and TEST are spelled this way to show that case does not
    // matter.
    const Case cases[] = {
        {"whole", L"Copy", 0u, true, Checked(3), 0, E::Whole},
        {"whole move", L"Move", 0u, true, Checked(3), 0, E::Whole},
        {"whole, a folder skipped", L"Copy", 0u, true, Checked(3), 1, E::WholeWithWarnings},
        {"whole, the tool said it failed", L"Copy", 1u, true, Checked(3), 0, E::WholeWithWarnings},
        {"whole, the tool's code unknown", L"Copy", std::nullopt, true, Checked(3), 0, E::WholeWithWarnings},
        {"a file missing", L"Copy", 0u, true, missing, 0, E::NotWhole},
        {"a size differs", L"copy", 0u, true, differs, 0, E::NotWhole},
        {"a folder unreadable", L"Copy", 0u, true, unreadable, 0, E::NotWhole},
        {"files left behind", L"Move", 0u, true, leftBehind, 0, E::NotWhole},
        {"a folder not checked", L"Copy", 0u, true, notChecked, 0, E::NotWhole},
        {"drive gone before the check", L"Copy", 0u, false, unchecked, 0, E::ToolFailed},
        {"nothing could be compared", L"Copy", 0u, true, nothing, 0, E::ToolFailed},
        {"an operation the check does not know", L"Sync", 0u, true, unchecked, 0, E::ToolFailed},
        {"test ran and ended", L"Test", 0u, true, unchecked, 0, E::Whole},
        {"test with a folder skipped", L"TEST", 0u, true, unchecked, 1, E::WholeWithWarnings},
        {"test whose code is unknown", L"Test", std::nullopt, true, unchecked, 0, E::WholeWithWarnings},
        {"test that found differences", L"Test", 1u, true, unchecked, 0, E::NotWhole},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExitForEndedCopy({c.operation, c.toolExit, c.driveFound, c.check, c.warnings}), c.expected) << c.name;
}

// Scripts compare these numbers, so they are written out here as literals. Renumbering the enum
// must fail this test.
TEST(UnattendedExit, EachCodeHasItsNumberAndLine) {
    EXPECT_EQ(ExitCodeLine(UnattendedExit::Whole), L"Exit code 0: copied (or moved) and every file there");
    EXPECT_EQ(ExitCodeLine(UnattendedExit::DriveNotConnected), L"Exit code 5: the drive is not connected");
    EXPECT_EQ(static_cast<int>(UnattendedExit::Cancelled), 8);
}

// The fields run from year to second and are padded to two digits, so 7:05:09 becomes 070509 and
// names sort by time as plain text. The number at the end is not padded.
TEST(RunLogFiles, LinesAndNamesCarryTheTime) {
    const LocalTime at{2026, 1, 8, 7, 5, 9};
    EXPECT_EQ(RunLogLine(at, L"Launching TeraCopy"), L"2026-01-08 07:05:09  Launching TeraCopy");
    EXPECT_EQ(RunLogFileName(at, 4242), L"copy-20260108-070509-4242.log");
    EXPECT_TRUE(IsRunLogFileName(RunLogFileName(at, 4242)));
    // Each name breaks one rule: another prefix, no number at the end, a date of seven digits,
    // another extension, text before the prefix, a letter within the time.
    for (const wchar_t* other : {L"trace.log", L"copy-20260108-070509-.log", L"copy-2026010-070509-1.log",
                                 L"copy-20260108-070509-12.txt", L"mycopy-20260108-070509-12.log", L"copy-20260108-07050x-1.log"})
        EXPECT_FALSE(IsRunLogFileName(other)) << other;
}

// Run logs are kept from the newest down until the count or the bytes run out, and the rest are
// returned, newest first. The time comes from the name, since an entry holds only name and size.
TEST(RunLogFiles, TheOldestRunLogsGoByCountAndByBytesOtherFilesStay) {
    // The entries are out of order on purpose, and one name is in capitals to show that it still
    // counts as a run log.
    std::vector<LogFileEntry> files = {
        {L"copy-20261201-090000-7.log", 10},
        {L"trace.log", 999},
        {L"copy-20261203-090000-7.log", 10},
        {L"copy-20261202-090000-7.log", 10},
        {L"copy-20261130-235959-70000.log", 10},
        {L"COPY-20261204-090000-7.LOG", 10},
    };
    // The three newest stay. Their 30 bytes fit into 1000 only because the 999 of trace.log are
    // not counted.
    EXPECT_EQ(RunLogsToPrune(files, 3, 1000),
              (std::vector<std::wstring>{L"copy-20261201-090000-7.log", L"copy-20261130-235959-70000.log"}));
    // Two logs make 20 bytes and a third would make 30, over the 25 allowed, so three go although
    // ten may stay.
    EXPECT_EQ(RunLogsToPrune(files, 10, 25),
              (std::vector<std::wstring>{L"copy-20261202-090000-7.log", L"copy-20261201-090000-7.log",
                                         L"copy-20261130-235959-70000.log"}));
    // Five logs of 50 bytes in all meet both limits exactly, and a limit that is just reached
    // removes nothing.
    EXPECT_TRUE(RunLogsToPrune(files, 5, 50).empty());
    // The newest stays whatever its size: it is the run's own.
    EXPECT_EQ(RunLogsToPrune({{L"copy-20261204-090000-7.log", 5000}, {L"copy-20261203-090000-7.log", 1}}, 10, 100),
              (std::vector<std::wstring>{L"copy-20261203-090000-7.log"}));
}

}  // namespace
}  // namespace core
