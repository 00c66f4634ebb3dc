// The command line of a copy from a script: what starts one, what is read
// from it, and what is refused with the reason a script's author needs.
#include "core/UnattendedCommand.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using Kind = UnattendedCommand::Kind;

// The first argument alone separates the window's start from a script's copy, and it must match
// whole: neither /copyall nor a bare copy counts.
TEST(UnattendedCommand, OnlyACopyOrAUsageQuestionFirstLeavesTheWindowsStart) {
    const std::vector<std::vector<std::wstring>> windowStarts = {
        {},
        {L"C:\\p\\job.vlpj"},
        {L"C:\\p\\job.vlpj", L"/copy"},  // a project first is the window's, whatever follows
        {L"/copyall", L"x.vlpj"},
        {L"copy", L"x.vlpj"},
    };
    for (const auto& arguments : windowStarts)
        EXPECT_EQ(ReadUnattendedCommand(arguments).kind, Kind::NotUnattended) << ::testing::PrintToString(arguments);
    // A usage question wins over the rest of a copy's line, even where the project is missing, as
    // in /COPY -?, which would otherwise be refused.
    const std::vector<std::vector<std::wstring>> usages = {{L"/?"}, {L"-?"}, {L"/copy", L"x.vlpj", L"/?"}, {L"/COPY", L"-?"}};
    for (const auto& arguments : usages)
        EXPECT_EQ(ReadUnattendedCommand(arguments).kind, Kind::Usage) << ::testing::PrintToString(arguments);
}

TEST(UnattendedCommand, ReadsTheProjectAndEachSwitchInAnySpelling) {
    const UnattendedCommand plain = ReadUnattendedCommand({L"/copy", L"C:\\My Projects\\job.vlpj"});
    ASSERT_EQ(plain.kind, Kind::Copy);
    EXPECT_EQ(plain.project, L"C:\\My Projects\\job.vlpj");
    // A switch that is not given stays empty rather than taking a default here, so the caller can
    // tell it from a chosen value. Closing the tool is the exception: it is on until -NoClose
    // turns it off.
    EXPECT_FALSE(plain.drive);
    EXPECT_FALSE(plain.operation);
    EXPECT_TRUE(plain.closeTool);

    // Switches match with a slash or a dash and in any case. The operation comes back in its one
    // fixed spelling, so move is read as Move, while project and label keep the text as typed.
    const UnattendedCommand all = ReadUnattendedCommand(
        {L"-Copy", L"-job.vlpj", L"-OPERATION", L"move", L"/Drive", L"BACKUP-A", L"-NoClose"});
    ASSERT_EQ(all.kind, Kind::Copy) << all.problem;
    EXPECT_EQ(all.project, L"-job.vlpj");  // a file name may start with a dash
    EXPECT_EQ(all.operation, L"Move");
    // This has to be an ASSERT: the next line reads through the optional, which must not happen
    // when it is empty.
    ASSERT_TRUE(all.drive);
    EXPECT_EQ(all.drive->label, L"BACKUP-A");
    EXPECT_FALSE(all.closeTool);
    for (const wchar_t* test : {L"Test", L"TEST", L"test"})
        EXPECT_EQ(ReadUnattendedCommand({L"/copy", L"j.vlpj", L"/operation", test}).operation, L"Test");
}

TEST(UnattendedCommand, RefusesWhatCannotBeCarriedOutAndSaysWhy) {
    // An argument with a slash is not taken as a project or a value: /copy /drive E lacks its
    // project, and /drive /operation lacks its drive. The message repeats the switch as the script
    // wrote it, so a second -operation after /operation is reported with its dash. Each problem is
    // compared whole, so a change of wording must be made here too.
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{L"/copy"}, L"/copy needs the project file to copy"},
        {{L"/copy", L""}, L"/copy needs the project file to copy"},
        {{L"/copy", L"/drive", L"E"}, L"/copy needs the project file to copy"},
        {{L"/copy", L"j.vlpj", L"/fast"}, L"Unknown switch or argument: /fast"},
        {{L"/copy", L"j.vlpj", L"other.vlpj"}, L"Unknown switch or argument: other.vlpj"},
        {{L"/copy", L"j.vlpj", L"/drive"}, L"/drive needs a value"},
        {{L"/copy", L"j.vlpj", L"/drive", L"/operation", L"Copy"}, L"/drive needs a value"},
        {{L"/copy", L"j.vlpj", L"/operation", L"Sync"}, L"Unknown operation: Sync (Copy, Move or Test)"},
        {{L"/copy", L"j.vlpj", L"/operation", L"Copy", L"-operation", L"Move"}, L"-operation is given twice"},
        {{L"/copy", L"j.vlpj", L"/drive", L"E", L"/drive", L"F"}, L"/drive is given twice"},
    };
    for (const auto& [arguments, problem] : cases) {
        const UnattendedCommand command = ReadUnattendedCommand(arguments);
        EXPECT_EQ(command.kind, Kind::Wrong) << ::testing::PrintToString(arguments);
        EXPECT_EQ(command.problem, problem);
    }
}

// A serial is eight hexadecimal digits, with or without a dash in the middle: 1234-abcd gives
// 0x1234ABCD. Seven digits (1234-ABC) or nine (12345-ABCD) make the text a label. A letter may be
// followed by a colon and a backslash, but anything longer, such as E:\Backups, is a label too.
TEST(WantedDrive, ALetterASerialWithOrWithoutItsDashOrALabel) {
    struct Case {
        const wchar_t* text;
        wchar_t letter;
        std::optional<std::uint32_t> serial;
    };
    const Case cases[] = {
        {L"e", L'E', {}},
        {L"E:", L'E', {}},
        {L"e:\\", L'E', {}},
        {L"1234-abcd", 0, 0x1234ABCDu},
        {L"1234ABCD", 0, 0x1234ABCDu},
        {L"CAFEBABE", 0, 0xCAFEBABEu},
        {L"1234-ABC", 0, {}},
        {L"12345-ABCD", 0, {}},
        {L"BACKUP-A", 0, {}},
        {L"E:\\Backups", 0, {}},
    };
    for (const Case& c : cases) {
        const WantedDrive wanted = ReadWantedDrive(c.text);
        EXPECT_EQ(wanted.letter, c.letter) << c.text;
        EXPECT_EQ(wanted.serial, c.serial) << c.text;
        // Text read as a serial is kept as the label as well, since eight such digits may also be
        // a drive's name. Only a letter excludes this.
        if (!c.letter) {
            EXPECT_EQ(wanted.label, c.text);
        }
    }
}

// CAFEBABE is the label of E and the serial of G. E comes first in the list, yet G is expected, so
// the serials of all drives have to be tried before a label may decide.
TEST(WantedDrive, IsFoundByLetterSerialOrLabelAndASerialBeatsALabelThatLooksLikeIt) {
    // F has no identity and can be found by its letter alone. H has an empty label, which the
    // empty text at the end of the cases must not match.
    const std::vector<DriveAnswer> drives = {
        {L'E', DriveIdentity{L"E", L"CAFEBABE", 0x11111111u, {}}},
        {L'F', std::nullopt},  // did not answer
        {L'G', DriveIdentity{L"G", L"Backup-A", 0xCAFEBABEu, {}}},
        {L'H', DriveIdentity{L"H", L"", 0x1234ABCDu, {}}},
    };
    const std::pair<const wchar_t*, wchar_t> cases[] = {
        {L"f:", L'F'},
        {L"backup-a", L'G'},
        {L"1234-ABCD", L'H'},
        {L"CAFEBABE", L'G'},
        {L"11111111", L'E'},
        {L"Q", 0},
        {L"BACKUP-B", 0},
        {L"", 0},
    };
    // The result is the drive's letter, or 0 when no drive fits.
    for (const auto& [text, letter] : cases) EXPECT_EQ(FindWantedDrive(ReadWantedDrive(text), drives), letter) << text;
}

// The codes 0, 6 and 8 are looked up with their full lines, including the two spaces on each side
// of the number and the line end.
TEST(UnattendedCommand, TheUsageNamesTheCommandAndEveryExitCode) {
    const std::wstring usage = UnattendedUsage();
    EXPECT_NE(usage.find(L"Kestomar.exe /copy <project file> [/drive <label, serial or letter>] "
                         L"[/operation Copy|Move|Test]"),
              std::wstring::npos);
    for (const wchar_t* line : {L"  0  copied (or moved) and every file there\r\n", L"  6  another run of this project is under way\r\n",
                                L"  8  cancelled\r\n"})
        EXPECT_NE(usage.find(line), std::wstring::npos) << line;
    // The list ends at 8. A new code 9 makes this fail, as a reminder to extend the lines above.
    EXPECT_EQ(usage.find(L"  9  "), std::wstring::npos);
}

}  // namespace
}  // namespace core
