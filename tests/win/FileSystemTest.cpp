// Files: reading, replacing without ever losing the old file, writing in
// pieces, and what a path names.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "shared/FolderFiles.h"
#include "win/FileSystem.h"
#include "win/Shell.h"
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

// A file that holds "old content" and nothing written before it.
std::wstring fileWithOldContent(AtomicFileAccess& files, const std::wstring& path) {
    ::DeleteFileW(path.c_str());
    files.replaceAll(path, "old content");
    return path;
}

// The file still holds "old content", and no temporary file is left beside it.
void expectOnlyTheOldFile(AtomicFileAccess& files, const std::wstring& folder, const std::wstring& path) {
    EXPECT_EQ(files.readAll(path).value(), "old content");
    EXPECT_EQ(testshared::FilesIn(folder).size(), 1u) << "no temporary file may be left behind";
}

// The system's code for a replacement that failed; 0 when it succeeded.
DWORD failedReplacementCode(AtomicFileAccess& files, const std::wstring& path) {
    try {
        files.replaceAll(path, "new content that never lands");
    } catch (const SystemError& error) {
        return error.code();
    }
    return 0;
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

// The stamp a save compares: none for a missing file or a folder; the size,
// and the last-write time that tells a write of the same size apart.
TEST(AtomicFileAccess, StampsAFileBySizeAndLastWriteTime) {
    AtomicFileAccess files;
    const std::wstring folder = tempFolder();
    const std::wstring path = folder + L"stamped.vlpj";
    ::DeleteFileW(path.c_str());
    EXPECT_FALSE(files.stampOf(path).has_value());
    EXPECT_FALSE(files.stampOf(folder).has_value());

    files.replaceAll(path, "abc");
    const std::optional<core::FileStamp> written = files.stampOf(path);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size, 3u);
    EXPECT_EQ(files.stampOf(path), written);
    files.replaceAll(path, "abcd");
    EXPECT_EQ(files.stampOf(path)->size, 4u);

    // Another program writes as many bytes a second later.
    UniqueFileHandle other(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other);
    FILETIME later{};
    const std::uint64_t time = files.stampOf(path)->lastWrite + 10'000'000;
    later.dwLowDateTime = static_cast<DWORD>(time);
    later.dwHighDateTime = static_cast<DWORD>(time >> 32);
    DWORD count = 0;
    ASSERT_TRUE(::WriteFile(other.get(), "wxyz", 4, &count, nullptr));
    ASSERT_TRUE(::SetFileTime(other.get(), nullptr, nullptr, &later));
    other.reset();
    EXPECT_EQ(files.stampOf(path), (core::FileStamp{4, time}));
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFailedReplacementLeavesTheOldFileAsItWas) {
    AtomicFileAccess files;
    const std::wstring folder = tempFolder();
    const std::wstring path = fileWithOldContent(files, folder + L"locked.vlpj");

    // Another process holding the file without delete sharing makes the swap fail.
    HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_THROW(files.replaceAll(path, "new content that never lands"), core::Error);
    ::CloseHandle(holder);

    expectOnlyTheOldFile(files, folder, path);
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFileAnotherProgramKeepsOpenFailsAfterTheWaitAndStaysAsItWas) {
    AtomicFileAccess files;
    const std::wstring folder = emptyFolder(L"held");
    const std::wstring path = fileWithOldContent(files, folder + L"held.vlpj");

    testshared::FileHolder holder(path, 8000);
    ASSERT_TRUE(holder.held());
    const ULONGLONG start = ::GetTickCount64();
    const DWORD code = failedReplacementCode(files, path);
    EXPECT_TRUE(IsPassingLock(code)) << code << " (0: the replacement succeeded while the file was held)";
    // It waited for the holder before giving up (not a timing claim: any
    // wait at all shows the retry, none shows its absence).
    EXPECT_GE(::GetTickCount64() - start, ReplaceRetryMilliseconds / 2);

    expectOnlyTheOldFile(files, folder, path);
    holder.end();
    ::DeleteFileW(path.c_str());
}

TEST(AtomicFileAccess, AFileHeldBrieflyOrOnAndOffIsReplacedOnceItIsFree) {
    AtomicFileAccess files;
    const std::wstring folder = emptyFolder(L"busy");
    const std::wstring path = folder + L"busy.vlpj";
    for (const testshared::BriefHold& c : testshared::BriefHolds) {
        SCOPED_TRACE(c.name);
        fileWithOldContent(files, path);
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

// Waiting cannot make a read-only file writable: the save fails at once with
// the system's reason, long before the wait for a held file would end.
TEST(AtomicFileAccess, AReadOnlyFileFailsAtOnceAndStaysAsItWas) {
    AtomicFileAccess files;
    const std::wstring folder = emptyFolder(L"read-only");
    const std::wstring path = fileWithOldContent(files, folder + L"read-only.vlpj");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

    const ULONGLONG start = ::GetTickCount64();
    EXPECT_EQ(failedReplacementCode(files, path), static_cast<DWORD>(ERROR_ACCESS_DENIED))
        << "0: a read-only file was replaced";
    EXPECT_LT(::GetTickCount64() - start, ReplaceRetryMilliseconds / 4);

    expectOnlyTheOldFile(files, folder, path);
    EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
}

// Only what another program's handle causes is waited out; "access denied"
// is, only while the file's attributes cannot be read either (a delete that
// waits for the last handle to close).
TEST(AtomicFileAccess, OnlyAFileHeldByAnotherProgramIsWorthTryingAgain) {
    struct Case {
        const char* name;
        DWORD swapError;
        TargetAttributes target;
        bool retry;
    };
    const Case cases[] = {
        {"held without delete sharing", ERROR_SHARING_VIOLATION, {FILE_ATTRIBUTE_ARCHIVE, 0}, true},
        {"a range locked", ERROR_LOCK_VIOLATION, {FILE_ATTRIBUTE_NORMAL, 0}, true},
        {"the system's replacement refused", ERROR_UNABLE_TO_REMOVE_REPLACED, {FILE_ATTRIBUTE_NORMAL, 0}, true},
        {"delete pending", ERROR_ACCESS_DENIED, {0, ERROR_ACCESS_DENIED}, true},
        {"read-only", ERROR_ACCESS_DENIED, {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, 0}, false},
        {"read-only and held", ERROR_SHARING_VIOLATION, {FILE_ATTRIBUTE_READONLY, 0}, false},
        {"no right to replace it", ERROR_ACCESS_DENIED, {FILE_ATTRIBUTE_NORMAL, 0}, false},
        {"gone", ERROR_ACCESS_DENIED, {0, ERROR_FILE_NOT_FOUND}, false},
        {"write-protected medium", ERROR_WRITE_PROTECT, {FILE_ATTRIBUTE_NORMAL, 0}, false},
        {"disk full", ERROR_DISK_FULL, {FILE_ATTRIBUTE_NORMAL, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWorthRetrying(c.swapError, c.target), c.retry) << c.name;
}

// The program declares itself long-path aware: paths over MAX_PATH are
// looked up, read, replaced and made like any other.
TEST(LongPaths, FilesAndFoldersLongerThanMaxPathWorkAsPlainPaths) {
    std::wstring folder = emptyFolder(L"long");
    for (int i = 0; i < 5; ++i) {
        folder += L"folder-" + std::to_wstring(i) + L"-" + std::wstring(50, L'l') + L"\\";
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    }
    const std::wstring path = folder + L"project.vlpj";
    ASSERT_GT(path.size(), 259u);
    AtomicFileAccess files;
    files.replaceAll(path, "old content");
    files.replaceAll(path, "new content");
    EXPECT_EQ(files.readAll(path).value(), "new content");
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_EQ(ReadEntryKind(path), EntryKind::File);
    EXPECT_TRUE(ReadDirectoryEntry(folder.substr(0, folder.size() - 1)).directory);
    // Counted with the system's own search: the C runtime's (under
    // std::filesystem) stops at MAX_PATH.
    int entries = 0;
    WIN32_FIND_DATAW data;
    UniqueFindHandle search(::FindFirstFileW((folder + L"*").c_str(), &data));
    ASSERT_TRUE(search);
    do entries += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (::FindNextFileW(search.get(), &data));
    EXPECT_EQ(entries, 1) << "no temporary file may be left behind";

    const std::wstring made = CreateUniqueFile(folder, L"knt");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.rfind(folder + L"knt", 0), 0u) << made.size();
    EXPECT_TRUE(FileExists(made));
    EXPECT_TRUE(RemoveFile(made));
    EXPECT_TRUE(RemoveFile(path));
    for (int i = 0; i < 5; ++i) {
        folder.pop_back();
        ::RemoveDirectoryW(folder.c_str());
        folder.erase(folder.rfind(L'\\') + 1);
    }
}

// The copy run's list file is made in the temporary folder, which may lie
// deeper than GetTempFileName accepts (MAX_PATH - 14 characters); the system
// names temporary folders of up to MAX_PATH characters.
TEST(LongPaths, TheListFileIsMadeInATemporaryFolderTooDeepForGetTempFileName) {
    const std::wstring base = emptyFolder(L"deep-temp");
    ASSERT_LT(base.size(), 200u);
    const std::wstring folder = base + std::wstring(250 - base.size() - 1, L't') + L"\\";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
    wchar_t saved[32768] = {};
    const bool hadTmp = ::GetEnvironmentVariableW(L"TMP", saved, 32768) != 0;
    ::SetEnvironmentVariableW(L"TMP", folder.c_str());
    const std::wstring temporaryFolder = TemporaryFolder();
    const std::wstring listFile = CreateTemporaryFile(L"knt");
    ::SetEnvironmentVariableW(L"TMP", hadTmp ? saved : nullptr);

    EXPECT_EQ(temporaryFolder, folder);
    ASSERT_FALSE(listFile.empty());
    EXPECT_EQ(listFile.rfind(folder + L"knt", 0), 0u);
    EXPECT_TRUE(FileExists(listFile));
    EXPECT_TRUE(RemoveFile(listFile));
    ::RemoveDirectoryW(folder.c_str());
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
