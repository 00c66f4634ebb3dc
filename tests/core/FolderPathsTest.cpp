#include "core/FolderPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace {

enum class Rule {
    Join,        // the separator rule alone, up to three parts
    SourcePath,  // a root and a source name, as the copy run lists them
    Absolute,
    LastName,    // the folder the copy tool copies a listed path into
    LandsAt,     // a drive root and a listed path
    SourceChar,  // one character of a root or a source name
    ToolPath,    // the copy tool's own path
    DropParent,  // a dropped item and the root
    DropName,    // what the list keeps of a chosen or dropped folder
};

const char* NameOf(Rule rule) {
    switch (rule) {
    case Rule::Join: return "Join";
    case Rule::SourcePath: return "SourcePath";
    case Rule::Absolute: return "Absolute";
    case Rule::LastName: return "LastName";
    case Rule::LandsAt: return "LandsAt";
    case Rule::SourceChar: return "SourceChar";
    case Rule::ToolPath: return "ToolPath";
    case Rule::DropParent: return "DropParent";
    case Rule::DropName: return "DropName";
    }
    return "?";
}

struct Row {
    Rule rule;
    std::vector<std::wstring> in;
    std::wstring expected;  // a path, a name, an error's message, or yes/no
};

std::wstring YesNo(bool value) { return value ? L"yes" : L"no"; }

std::wstring Apply(const Row& row) {
    const auto in = [&row](std::size_t i) { return i < row.in.size() ? std::wstring_view(row.in[i]) : std::wstring_view(); };
    switch (row.rule) {
    case Rule::Join: {
        const std::wstring joined = JoinPath({in(0), in(1), in(2)});
        if (JoinedLength({in(0), in(1), in(2)}) != joined.size()) return L"counted another length than " + joined;
        return joined;
    }
    case Rule::SourcePath: {
        const std::optional<std::wstring> ifValid = SourcePathIfValid(in(0), in(1));
        try {
            const std::wstring joined = JoinSourcePath(in(0), in(1));
            return ifValid == joined ? joined : L"not the same path if valid";
        } catch (const InvalidPathError& error) {
            return ifValid ? L"a path if valid" : error.message();
        }
    }
    case Rule::Absolute: return YesNo(IsAbsoluteName(in(0)));
    case Rule::LastName: return std::wstring(TargetFolderName(in(0)));
    case Rule::LandsAt: return TargetFolderPath(in(0), in(1));
    case Rule::SourceChar: return YesNo(!IsForbiddenPathChar(in(0).front()));
    case Rule::ToolPath: return YesNo(HasValidPathCharacters(in(0)));
    case Rule::DropParent: return YesNo(ParentMatchesRoot(in(0), in(1)));
    case Rule::DropName: return LastPathComponent(in(0));
    }
    return L"?";
}

TEST(FolderPaths, EveryPathRuleInOneTable) {
    using enum Rule;
    const std::wstring invalid = L"Invalid characters in path\n";
    const Row rows[] = {
        // A backslash between parts unless the left one ends with "\", "/" or ":".
        {Join, {L"C:\\Data", L"Photos"}, L"C:\\Data\\Photos"},
        {Join, {L"C:\\Data\\", L"Photos"}, L"C:\\Data\\Photos"},
        {Join, {L"C:\\Data/", L"Photos"}, L"C:\\Data/Photos"},
        {Join, {L"C:", L"Photos"}, L"C:Photos"},
        {Join, {L"\\\\server\\share", L"x"}, L"\\\\server\\share\\x"},
        {Join, {L"\\\\server\\share\\", L"x"}, L"\\\\server\\share\\x"},
        {Join, {L"C:\\Data\\\\", L"x"}, L"C:\\Data\\\\x"},          // a doubled one stays
        {Join, {L"C:\\Data", L"\\Rooted"}, L"C:\\Data\\\\Rooted"},  // unchecked: appended like any part
        {Join, {L"", L"x"}, L"x"},
        {Join, {L"C:\\Data", L""}, L"C:\\Data"},
        {Join, {L"", L""}, L""},
        {Join, {L"E:\\Docs", L"sub", L"f.txt"}, L"E:\\Docs\\sub\\f.txt"},
        {Join, {L"E:\\Docs", L"", L"f.txt"}, L"E:\\Docs\\f.txt"},
        {Join, {L"D:", L"", L"big.bin"}, L"D:big.bin"},
        {Join, {L"", L"sub\\deeper", L"f"}, L"sub\\deeper\\f"},
        {Join, {L"E:\\", L"", L""}, L"E:\\"},

        // An empty root gives the name and an empty name the root, both unchecked.
        {SourcePath, {L"", L"Photos"}, L"Photos"},
        {SourcePath, {L"", L"a|b"}, L"a|b"},
        {SourcePath, {L"", L""}, L""},
        {SourcePath, {L"C:\\Data", L""}, L"C:\\Data"},
        {SourcePath, {L"C:\\Da|ta", L""}, L"C:\\Da|ta"},
        {SourcePath, {L"C:\\Data", L"Photos"}, L"C:\\Data\\Photos"},
        {SourcePath, {L"C:\\Data\\", L"Photos"}, L"C:\\Data\\Photos"},
        {SourcePath, {L"C:\\Data/", L"Photos"}, L"C:\\Data/Photos"},
        {SourcePath, {L"C:", L"Photos"}, L"C:Photos"},
        {SourcePath, {L"\\\\server\\share", L"x"}, L"\\\\server\\share\\x"},
        {SourcePath, {L"\\\\?\\C:\\Data", L"x"}, L"\\\\?\\C:\\Data\\x"},
        {SourcePath, {L"C:\\Data", L"Ph*to?"}, L"C:\\Data\\Ph*to?"},
        {SourcePath, {L"C:\\Data", L"Two words"}, L"C:\\Data\\Two words"},
        // An absolute name as it stands, whatever the root.
        {SourcePath, {L"C:\\Data", L"D:\\Other"}, L"D:\\Other"},
        {SourcePath, {L"C:\\Data", L"\\Rooted"}, L"\\Rooted"},
        {SourcePath, {L"C:\\Data", L"/Rooted"}, L"/Rooted"},
        {SourcePath, {L"C:\\Data", L"x:"}, L"x:"},
        {SourcePath, {L"C:\\Data", L"\\\\server\\share\\x"}, L"\\\\server\\share\\x"},
        // Refused, naming the root first.
        {SourcePath, {L"C:\\Data", L"a|b"}, invalid + L"[a|b]"},
        {SourcePath, {L"C:\\Data", L"a\"b"}, invalid + L"[a\"b]"},
        {SourcePath, {L"C:\\Data", L"<x>"}, invalid + L"[<x>]"},
        {SourcePath, {L"C:\\Data", L"tab\there"}, invalid + L"[tab\there]"},
        {SourcePath, {L"C:\\Data", std::wstring(L"nul\0x", 5)}, invalid + std::wstring(L"[nul\0x]", 7)},
        {SourcePath, {L"C:\\Da>ta", L"a|b"}, invalid + L"[C:\\Da>ta]"},
        {SourcePath, {L"C:\\Da\x1Fta", L"ok"}, invalid + L"[C:\\Da\x1Fta]"},
        {SourcePath, {L"C:\\Da|ta", L"D:\\absolute"}, invalid + L"[C:\\Da|ta]"},

        {Absolute, {L"D:\\Other"}, L"yes"},
        {Absolute, {L"x:"}, L"yes"},
        {Absolute, {L"C:relative"}, L"yes"},  // on that drive, wherever its current folder is
        {Absolute, {L"\\Rooted"}, L"yes"},
        {Absolute, {L"/Rooted"}, L"yes"},
        {Absolute, {L"\\\\server\\share"}, L"yes"},
        {Absolute, {L"Photos"}, L"no"},
        {Absolute, {L"Ph:oto"}, L"no"},
        {Absolute, {L"x"}, L"no"},
        {Absolute, {L""}, L"no"},

        // Separators at the end ignored; the last "\", "/" or drive colon ends the rest.
        {LastName, {L"C:\\Data\\Photos"}, L"Photos"},
        {LastName, {L"C:\\Data\\Photos\\\\"}, L"Photos"},
        {LastName, {L"C:/Data/Photos"}, L"Photos"},
        {LastName, {L"C:/Data/Photos/"}, L"Photos"},
        {LastName, {L"C:Photos"}, L"Photos"},
        {LastName, {L"\\\\server\\share"}, L"share"},
        {LastName, {L"Relative"}, L"Relative"},
        {LastName, {L"C:\\"}, L""},
        {LastName, {L"C:"}, L""},
        {LastName, {L""}, L""},

        {LandsAt, {L"E:\\", L"C:\\Data\\Photos"}, L"E:\\Photos"},
        {LandsAt, {L"E:\\", L"C:\\Videos\\"}, L"E:\\Videos"},
        {LandsAt, {L"E:\\", L"C:Photos"}, L"E:\\Photos"},
        {LandsAt, {L"E:\\", L"\\\\server\\share"}, L"E:\\share"},
        {LandsAt, {L"E:\\", L"D:\\"}, L"E:\\"},  // a drive's root lands in the root

        // Wildcards are the copy tool's in a listed path, never in its own.
        {SourceChar, {L" "}, L"yes"},
        {SourceChar, {L"*"}, L"yes"},
        {SourceChar, {L"?"}, L"yes"},
        {SourceChar, {L"\x7F"}, L"yes"},
        {SourceChar, {L"\x1F"}, L"no"},
        {SourceChar, {std::wstring(1, L'\0')}, L"no"},
        {SourceChar, {L"\""}, L"no"},
        {SourceChar, {L"<"}, L"no"},
        {SourceChar, {L">"}, L"no"},
        {SourceChar, {L"|"}, L"no"},
        {ToolPath, {L"C:\\Program Files\\TeraCopy\\TeraCopy.exe"}, L"yes"},
        {ToolPath, {L""}, L"yes"},  // emptiness is the caller's question
        {ToolPath, {L"\\\\?\\C:\\Tools\\t.exe"}, L"yes"},
        {ToolPath, {L"\\\\?\\UNC\\server\\share\\t.exe"}, L"yes"},
        {ToolPath, {L"\\\\server\\share\\t.exe"}, L"yes"},
        {ToolPath, {L"C:\\Tools\\t\u00E9.exe"}, L"yes"},
        {ToolPath, {L"C:\\Tools\\\x20.exe"}, L"yes"},
        {ToolPath, {L"C:\\Tools\\*.exe"}, L"no"},
        {ToolPath, {L"C:\\Tools\\t?.exe"}, L"no"},
        {ToolPath, {L"\\\\?\\C:\\Tools\\t?.exe"}, L"no"},  // only the prefix's own "?" is allowed
        {ToolPath, {L"\\\\.\\?\\t.exe"}, L"no"},           // not the prefix
        {ToolPath, {L"\\?\\C:\\t.exe"}, L"no"},
        {ToolPath, {L"C:\\Tools\\\"t\".exe"}, L"no"},
        {ToolPath, {L"C:\\Tools\\<t>.exe"}, L"no"},
        {ToolPath, {L"C:\\Tools\\a|b.exe"}, L"no"},
        {ToolPath, {L"C:\\Tools\\tab\t.exe"}, L"no"},
        {ToolPath, {std::wstring(L"C:\\a\0b.exe", 10)}, L"no"},
        {ToolPath, {L"C:\\Tools\\\x1F.exe"}, L"no"},

        // The root with one backslash appended, none after one; exact.
        {DropParent, {L"C:\\Data\\x", L"C:\\Data"}, L"yes"},
        {DropParent, {L"C:\\Data\\x", L"C:\\Data\\"}, L"yes"},
        {DropParent, {L"C:\\Data\\x", L"C:\\data"}, L"no"},  // letter case counts
        {DropParent, {L"C:\\Data\\x", L"C:\\Data\\\\"}, L"no"},
        {DropParent, {L"C:\\Data\\Sub\\x", L"C:\\Data"}, L"no"},
        {DropParent, {L"C:\\Database\\x", L"C:\\Data"}, L"no"},
        {DropParent, {L"C:\\Data\\x", L"C:\\Data "}, L"no"},  // a blank is part of the root
        {DropParent, {L"C:\\Data\\x", L"C:\\Data/"}, L"no"},  // unlike a join, "/" gets one too
        {DropParent, {L"E:\\x", L"E:"}, L"yes"},              // and so does ":"
        {DropParent, {L"E:\\x", L"E:\\"}, L"yes"},
        {DropParent, {L"x", L"C:\\Data"}, L"no"},
        {DropParent, {L"\\x", L""}, L"yes"},
        {DropName, {L"C:\\Data\\Photos"}, L"Photos"},
        {DropName, {L"\\\\server\\share\\Deep\\x y"}, L"x y"},
        {DropName, {L"\\\\server\\share"}, L"share"},
        {DropName, {L"D:\\Other"}, L"Other"},
        {DropName, {L"E:\\"}, L""},
        {DropName, {L"plain"}, L"plain"},
    };
    for (const Row& row : rows) {
        std::string inputs;
        for (const std::wstring& in : row.in) inputs += " " + ::testing::PrintToString(in);
        EXPECT_EQ(Apply(row), row.expected) << NameOf(row.rule) << inputs;
    }
}

TEST(DriveRoot, ExistsOnlyForALetterWhoseBitIsSet) {
    const std::uint32_t cAndE = (1u << 2) | (1u << 4);
    EXPECT_EQ(DriveRootOf(L"E"), L"E:\\");
    EXPECT_EQ(DriveRootOf(L"e:\\whatever"), L"e:\\");
    EXPECT_EQ(DriveRootOf(L""), L"");
    EXPECT_TRUE(DriveRootExists(L"E:\\", cAndE));
    EXPECT_TRUE(DriveRootExists(L"e:\\", cAndE));
    EXPECT_FALSE(DriveRootExists(L"F:\\", cAndE));
    EXPECT_FALSE(DriveRootExists(L"1:\\", 0xFFFFFFFFu));
    EXPECT_FALSE(DriveRootExists(L"[:\\", 0xFFFFFFFFu));
    EXPECT_FALSE(DriveRootExists(L"\\:\\", 0xFFFFFFFFu));
    EXPECT_TRUE(DriveRootExists(L"Z:\\", 1u << 25));
}

// Every form a drive is written in names the same drive, in upper case.
TEST(DriveLetter, NamesTheDriveWhicheverFormItWasWrittenIn) {
    for (const wchar_t* written : {L"e", L"E", L"e:", L"E:\\", L"e:\\Backup\\2024"}) {
        const auto drive = DriveLetter::Of(written);
        ASSERT_TRUE(drive.has_value()) << ::testing::PrintToString(std::wstring(written));
        EXPECT_EQ(drive->letter(), L'E');
        EXPECT_EQ(drive->name(), L"E");
        EXPECT_EQ(drive->root(), L"E:\\");
        EXPECT_EQ(*drive, DriveLetter(L'e'));
    }
    EXPECT_FALSE(DriveLetter::Of(L"").has_value());
    EXPECT_NE(DriveLetter(L'E'), DriveLetter(L'F'));
}

}  // namespace
}  // namespace core
