// Whole-file access: reading, and replacing without ever losing the old file.
#include <gtest/gtest.h>

#include <windows.h>

#include "win/FileSystem.h"
#include "win/ErrorBox.h"

using namespace win;

namespace {

std::wstring tempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring folder = std::wstring(buffer) + L"kestomar-fs-test\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::size_t filesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &data);
    std::size_t count = 0;
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return count;
}

TEST(AtomicFileAccess, ReadsMissingAsNothingAndReplacesWhole) {
    AtomicFileAccess files;
    const std::wstring folder = tempFolder();
    const std::wstring path = folder + L"p.vlpj";
    ::DeleteFileW(path.c_str());
    EXPECT_FALSE(files.readAll(path).has_value());
    EXPECT_FALSE(files.readAll(folder + L"no-such-folder\\p.vlpj").has_value());

    files.replaceAll(path, "[Root]\r\nRootDirectory=C:\\Data\r\n\r\n");
    files.replaceAll(path, std::string("a\0b", 3));
    EXPECT_EQ(files.readAll(path).value(), std::string("a\0b", 3));
    EXPECT_EQ(filesIn(folder), 1u) << "no temporary file may be left behind";
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(path));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(FileExists(folder));
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFailedReplacementLeavesTheOldFileAsItWas) {
    AtomicFileAccess files;
    const std::wstring folder = tempFolder();
    const std::wstring path = folder + L"locked.vlpj";
    ::DeleteFileW(path.c_str());
    files.replaceAll(path, "old content");

    // Another process holding the file without delete sharing makes the swap fail.
    HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_THROW(files.replaceAll(path, "new content that never lands"), core::Error);
    ::CloseHandle(holder);

    EXPECT_EQ(files.readAll(path).value(), "old content");
    EXPECT_EQ(filesIn(folder), 1u);
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFolderThatCannotBeWrittenIsAnError) {
    AtomicFileAccess files;
    EXPECT_THROW(files.replaceAll(tempFolder() + L"missing\\folder\\p.vlpj", "x"), core::Error);
}

}  // namespace
