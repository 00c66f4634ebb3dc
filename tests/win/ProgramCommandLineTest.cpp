// Whether the program was started with arguments, decided without splitting
// the command line: it must agree with the system's own split on every form
// the program's name and what follows it can take.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include "core/ProgramCommandLine.h"
#include "win/UniqueHandle.h"

namespace {

int SystemArgumentCount(const wchar_t* commandLine) {
    int count = 0;
    win::UniqueLocalMemory<LPWSTR> argv(::CommandLineToArgvW(commandLine, &count));
    return argv ? count : -1;
}

TEST(ProgramCommandLine, FindsArgumentsExactlyWhereTheSystemSplitFindsThem) {
    const wchar_t* const lines[] = {
        L"Kestomar.exe",
        L"Kestomar.exe   ",
        L"Kestomar.exe\t",
        L"Kestomar.exe p.vlpj",
        L"Kestomar.exe\tp.vlpj",
        L"Kestomar.exe \"\"",
        L"Kestomar.exe  \" \"",
        L"\"C:\\Program Files\\Kestomar\\Kestomar.exe\"",
        L"\"C:\\Program Files\\Kestomar\\Kestomar.exe\" ",
        L"\"C:\\Program Files\\Kestomar\\Kestomar.exe\" \"D:\\My Projects\\a.vlpj\"",
        L"\"C:\\Program Files\\Kestomar\\Kestomar.exe\"a.vlpj",
        L"\"C:\\Program Files\\Kestomar\\Kestomar.exe",  // never closed: all of it is the name
        L"\"C:\\Program Files\\Kestomar\\Kestomar.exe x",
        L"C:\\Kest\"omar.exe",  // a quote inside an unquoted name
        L"C:\\Kest\"omar x\".exe",
        L"\"\" x",
        L"\"\"",
    };
    for (const wchar_t* line : lines) {
        SCOPED_TRACE(testing::Message() << "command line [" << line << "]");
        const int count = SystemArgumentCount(line);
        ASSERT_GE(count, 1);
        EXPECT_EQ(core::HasProgramArguments(line), count > 1);
    }
}

}  // namespace
