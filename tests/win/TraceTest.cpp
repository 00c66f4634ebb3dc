// The trace file: lines appended in order, the file kept within its bound by
// dropping its oldest whole lines, and a writer that holds the file never
// holding the caller up for long.
#include "win/Trace.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

class TraceFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() / L"kestomar-trace-test";
    std::wstring file = (folder / L"trace.log").wstring();

    void SetUp() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string read() const {
        std::ifstream in(folder / L"trace.log", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(TraceFileTest, LinesAreAppendedInOrderToAFileMadeWhenMissing) {
    win::AppendBoundedLines(file, "first\r\n");
    win::AppendBoundedLines(file, "second \xC3\xA4\r\n");
    EXPECT_EQ(read(), "first\r\nsecond \xC3\xA4\r\n");
}

TEST_F(TraceFileTest, PastItsBoundTheFileKeepsItsNewestWholeLines) {
    constexpr std::size_t Bound = 200;
    std::string last;
    for (int i = 100; i < 160; ++i) {
        last = "line " + std::to_string(i) + " of the trace\r\n";  // 23 bytes
        win::AppendBoundedLines(file, last, Bound);
        const std::string now = read();
        ASSERT_LE(now.size(), Bound) << i;
        ASSERT_GE(now.size(), last.size());
        EXPECT_EQ(now.substr(now.size() - last.size()), last);
        EXPECT_EQ(now.rfind("line ", 0), 0u) << "the first line kept is whole: " << now;
    }
    // Roughly the newer half stays after a cut, not a line or two.
    EXPECT_GE(read().size(), Bound / 2 - last.size());
}

TEST_F(TraceFileTest, AFileHeldByAnotherWriterLosesTheLineWithoutWaitingLong) {
    win::AppendBoundedLines(file, "before\r\n");
    HANDLE held = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto started = std::chrono::steady_clock::now();
    win::AppendBoundedLines(file, "lost\r\n");
    const auto took = std::chrono::steady_clock::now() - started;
    ::CloseHandle(held);
    EXPECT_LT(took, std::chrono::milliseconds(500));
    win::AppendBoundedLines(file, "after\r\n");
    EXPECT_EQ(read(), "before\r\nafter\r\n");
}

}  // namespace
