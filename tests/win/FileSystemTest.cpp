// Files: reading, replacing without ever losing the old file, writing in
// pieces, and what a path names.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "shared/FolderFiles.h"
#include "win/FileSystem.h"
#include "win/ErrorBox.h"
#include "win/UniqueHandle.h"
#include "shared/FileHolder.h"

using namespace win;

namespace {

std::wstring tempFolderPath() {
    wchar_t buffer[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, buffer);
    return std::wstring(buffer) + L"kestomar-fs-test\\";
}

std::wstring tempFolder() {
    std::wstring folder = tempFolderPath();
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Every test's files live under that folder, removed once the tests have run.
class TempFolderRemoval : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;  // a file an unstopped holder keeps open must not end the run in a crash
        std::filesystem::remove_all(tempFolderPath(), ignored);
    }
};
const ::testing::Environment* const removeTempFolder = ::testing::AddGlobalTestEnvironment(new TempFolderRemoval);

// A folder of the test's own, emptied first: a file still held when an
// earlier run was stopped must not count here.
std::wstring emptyFolder(const std::wstring& name) {
    const std::wstring folder = tempFolder() + name + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ::DeleteFileW((folder + data.cFileName).c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    return folder;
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
    EXPECT_EQ(testshared::FilesIn(folder).size(), 1u) << "no temporary file may be left behind";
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
    EXPECT_EQ(testshared::FilesIn(folder).size(), 1u);
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFileAnotherProgramKeepsOpenFailsAfterTheWaitAndStaysAsItWas) {
    AtomicFileAccess files;
    const std::wstring folder = emptyFolder(L"held");
    const std::wstring path = folder + L"held.vlpj";
    ::DeleteFileW(path.c_str());
    files.replaceAll(path, "old content");

    testshared::FileHolder holder(path, 8000);
    ASSERT_TRUE(holder.held());
    const ULONGLONG start = ::GetTickCount64();
    try {
        files.replaceAll(path, "new content that never lands");
        ADD_FAILURE() << "the replacement succeeded while the file was held";
    } catch (const SystemError& error) {
        EXPECT_TRUE(IsPassingLock(error.code())) << error.code();
    }
    // It waited for the holder before giving up (not a timing claim: any
    // wait at all shows the retry, none shows its absence).
    EXPECT_GE(::GetTickCount64() - start, ReplaceRetryMilliseconds / 2);

    EXPECT_EQ(files.readAll(path).value(), "old content");
    EXPECT_EQ(testshared::FilesIn(folder).size(), 1u) << "no temporary file may be left behind";
    holder.end();
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFileHeldBrieflyOrOnAndOffIsReplacedOnceItIsFree) {
    struct Case {
        const char* name;
        DWORD milliseconds;
        bool flicker;
    };
    // Once for half a second; and as an indexer does, a few milliseconds out
    // of every 50, for longer than the replacement would wait.
    const Case cases[] = {{"held once", 500, false}, {"held on and off", 5000, true}};
    AtomicFileAccess files;
    const std::wstring folder = emptyFolder(L"busy");
    const std::wstring path = folder + L"busy.vlpj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(path.c_str());
        files.replaceAll(path, "old content");
        testshared::FileHolder holder(path, c.milliseconds, c.flicker);
        ASSERT_TRUE(holder.held());
        for (int save = 0; save < 3; ++save) {
            const std::string content = "new content " + std::to_string(save);
            EXPECT_NO_THROW(files.replaceAll(path, content));
            EXPECT_EQ(files.readAll(path).value(), content);
        }
        EXPECT_EQ(testshared::FilesIn(folder).size(), 1u);
    }
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFolderThatCannotBeWrittenIsAnError) {
    AtomicFileAccess files;
    EXPECT_THROW(files.replaceAll(tempFolder() + L"missing\\folder\\p.vlpj", "x"), core::Error);
}

// The error names the operation and carries the failed call's own code, not
// one left over from building the message.
TEST(WriteAll, AFailedWriteReportsTheOperationAndTheSystemsCode) {
    const std::wstring path = emptyFolder(L"write-all") + L"read-only.bin";
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    try {
        WriteAll(file.get(), "bytes", L"Writing \"" + path + L"\"");
        FAIL() << "a handle without write access took the bytes";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.code(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(error.message().rfind(L"Writing \"" + path + L"\" failed: ", 0), 0u) << error.message();
    }
    file.reset();
    EXPECT_TRUE(RemoveFile(path));
}

TEST(FileEntries, KindOfEntryAndRemovingFiles) {
    const std::wstring folder = emptyFolder(L"entries");
    const std::wstring file = folder + L"a.txt";
    AtomicFileAccess().replaceAll(file, "a");
    struct Case {
        std::wstring path;
        EntryKind kind;
    } cases[] = {
        {file, EntryKind::File},
        {folder + L".", EntryKind::Directory},
        {folder + L"missing.txt", EntryKind::Unreadable},
        {folder + L"no<such>name", EntryKind::Unreadable},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadEntryKind(c.path), c.kind) << c.path;

    EXPECT_TRUE(RemoveFile(file));
    EXPECT_EQ(ReadEntryKind(file), EntryKind::Unreadable);
    EXPECT_FALSE(RemoveFile(file));
}

}  // namespace
