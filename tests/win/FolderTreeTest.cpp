// The pre-flight's walk over real folders, and the drive queries.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "win/FolderTree.h"
#include "win/UniqueHandle.h"

using namespace win;

namespace {

// Every entry the walk reports, as "file a\b.txt 3", "folder a", "unreadable a".
class RecordingVisitor final : public core::TreeVisitor {
public:
    // Entries in the order the walk reported them. That order within one folder is up to the file
    // system, so the tests sort before they compare whole lists.
    std::vector<std::wstring> seen;
    int checks = 0;
    int stopAtCheck = -1;  // the check that answers "stop", counted from 1

    // The folder is relative to the walked one and empty for its own entries; the size in bytes
    // ends the text, so a five-byte a\inner.txt is recorded as "file a\inner.txt 5".
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        seen.push_back(L"file " + joined(folder, name) + L" " + std::to_wstring(size));
    }
    void folder(std::wstring_view folder, std::wstring_view name) override {
        seen.push_back(L"folder " + joined(folder, name));
    }
    void unreadable(std::wstring_view folder) override { seen.push_back(L"unreadable " + std::wstring(folder)); }
    // Counts before comparing, so stopAtCheck = 1 refuses the very first question. The default -1
    // never matches a count that starts at 1, and the walk runs to its end.
    bool goOn() override { return ++checks != stopAtCheck; }

private:
    // An empty folder must not leave a leading backslash: "" with "top.txt" gives "top.txt", while
    // "a\b" with "deepest.txt" gives "a\b\deepest.txt".
    static std::wstring joined(std::wstring_view folder, std::wstring_view name) {
        return folder.empty() ? std::wstring(name) : std::wstring(folder) + L"\\" + std::wstring(name);
    }
};

// The prefix lifts the MAX_PATH limit but also switches off the system's path clean-up, so the
// path passed in must be absolute, with backslashes and no "." or ".." parts.
std::wstring extended(const std::wstring& path) { return L"\\\\?\\" + path; }

// An existing file is emptied first, and an empty string makes a file of size 0. A failed ASSERT
// leaves only this helper: the failure is recorded, but the calling test runs on.
void writeFile(const std::wstring& path, const std::string& bytes) {
    UniqueFileHandle file(::CreateFileW(extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << ::testing::PrintToString(path);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

class FolderTreeTest : public ::testing::Test {
protected:
    // The process ID keeps runs at the same time apart. A folder left by an earlier process with
    // the same ID is removed first, because CreateDirectoryW fails on one that exists.
    void SetUp() override {
        wchar_t buffer[MAX_PATH + 1];
        ::GetTempPathW(MAX_PATH + 1, buffer);
        root = std::wstring(buffer) + L"kestomar-tree-test-" + std::to_wstring(::GetCurrentProcessId());
        removeAll(root);
        ASSERT_TRUE(::CreateDirectoryW(root.c_str(), nullptr));
    }
    void TearDown() override { removeAll(root); }

    // Makes one level only, so a test has to create "a" before "a\b".
    void makeFolder(const std::wstring& relative) {
        ASSERT_TRUE(::CreateDirectoryW(extended(root + L"\\" + relative).c_str(), nullptr));
    }

    // Also beyond MAX_PATH, where the usual removal does not reach.
    static void removeAll(const std::wstring& folder) {
        WIN32_FIND_DATAW found;
        // A missing folder ends the removal here, which is the usual case when SetUp calls it. The
        // search is closed before RemoveDirectoryW below, since an open search handle would keep
        // the folder from going away.
        HANDLE find = ::FindFirstFileW(extended(folder + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            const std::wstring name = found.cFileName;
            // These two name the folder itself and its parent, not content to remove.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            // Subfolders are emptied and removed first, because RemoveDirectoryW takes only an
            // empty folder.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeAll(path);
            } else {
                ::DeleteFileW(extended(path).c_str());
            }
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        ::RemoveDirectoryW(extended(folder).c_str());
    }

    // Has no backslash at its end; whoever appends a name adds one.
    std::wstring root;
    WindowsTreeMeasuring measuring;
};

TEST_F(FolderTreeTest, ListsEachFolderWholeBeforeAnythingBelowIt) {
    writeFile(root + L"\\top.txt", "123");
    makeFolder(L"a");
    writeFile(root + L"\\a\\inner.txt", "12345");
    makeFolder(L"a\\b");
    writeFile(root + L"\\a\\b\\deepest.txt", "");
    makeFolder(L"c");
    RecordingVisitor visitor;
    measuring.walk(root, visitor);

    // Sorted as a copy: the order of the reports themselves is still needed below.
    std::vector<std::wstring> sorted = visitor.seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"file a\\b\\deepest.txt 0", L"file a\\inner.txt 5",
                                                 L"file top.txt 3", L"folder a", L"folder a\\b", L"folder c"}));
    // The walked folder's own three entries come first, whatever the listing order.
    std::vector<std::wstring> first(visitor.seen.begin(), visitor.seen.begin() + 3);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::wstring>{L"file top.txt 3", L"folder a", L"folder c"}));
    // The walked folder is listed without asking, so three folders below it make three questions.
    EXPECT_EQ(visitor.checks, 3) << "asked before listing a, a\\b and c";
}

TEST_F(FolderTreeTest, StopsWhenTheVisitorSaysSo) {
    makeFolder(L"a");
    writeFile(root + L"\\a\\never.txt", "x");
    writeFile(root + L"\\top.txt", "x");
    RecordingVisitor visitor;
    // The question comes before "a" is listed, when the walked folder's own entries have already
    // been reported. So "folder a" is seen but never.txt is not.
    visitor.stopAtCheck = 1;
    measuring.walk(root, visitor);
    std::sort(visitor.seen.begin(), visitor.seen.end());
    EXPECT_EQ(visitor.seen, (std::vector<std::wstring>{L"file top.txt 1", L"folder a"}));
}

TEST_F(FolderTreeTest, ReachesPathsBeyondMaxPath) {
    std::wstring relative;
    for (int i = 0; i < 4; ++i) {
        // Four names of 90 characters and three separators make 363 characters, well past MAX_PATH
        // (260), while a single name stays below the 255 a file system usually allows.
        relative += (relative.empty() ? L"" : L"\\") + std::wstring(90, static_cast<wchar_t>(L'a' + i));
        makeFolder(relative);
    }
    writeFile(root + L"\\" + relative + L"\\far.txt", "far");
    ASSERT_GT((root + L"\\" + relative + L"\\far.txt").size(), 300u);
    RecordingVisitor visitor;
    measuring.walk(root, visitor);
    // The folders are nested one in the other, so the file in the deepest one has to be the last
    // report.
    EXPECT_EQ(visitor.seen.back(), L"file " + relative + L"\\far.txt 3");
    // A folder the walk cannot list is reported, not thrown, so a failure on the way down would
    // show only as such an entry.
    EXPECT_EQ(std::count_if(visitor.seen.begin(), visitor.seen.end(),
                            [](const std::wstring& entry) { return entry.starts_with(L"unreadable"); }),
              0);
}

TEST_F(FolderTreeTest, AFolderThatCannotBeListedIsReportedNotThrown) {
    RecordingVisitor visitor;
    measuring.walk(root + L"\\gone", visitor);
    // The walked folder is itself the one that cannot be listed. Its relative name is empty, which
    // leaves nothing after the space.
    EXPECT_EQ(visitor.seen, (std::vector<std::wstring>{L"unreadable "}));
}

// Slashes and ".." have to be resolved before the prefix goes on, as the system no longer does so
// afterwards. A share's two leading backslashes give way to "UNC\", and a path that already has
// the prefix stays as it is.
TEST(ExtendedLengthPath, IsTheFullPathInTheFormThatPassesMaxPath) {
    EXPECT_EQ(ExtendedLengthPath(L"C:\\Data\\Photos"), L"\\\\?\\C:\\Data\\Photos");
    EXPECT_EQ(ExtendedLengthPath(L"C:/Data/Photos"), L"\\\\?\\C:\\Data\\Photos");
    EXPECT_EQ(ExtendedLengthPath(L"C:\\Data\\..\\Photos"), L"\\\\?\\C:\\Photos");
    EXPECT_EQ(ExtendedLengthPath(L"\\\\server\\share\\x"), L"\\\\?\\UNC\\server\\share\\x");
    EXPECT_EQ(ExtendedLengthPath(L"\\\\?\\C:\\As It Is"), L"\\\\?\\C:\\As It Is");
    wchar_t current[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryW(MAX_PATH + 1, current);
    std::wstring expected = std::wstring(L"\\\\?\\") + current;
    // A drive's root such as "C:\" already ends with a backslash; other current folders do not.
    if (expected.back() != L'\\') expected += L'\\';
    EXPECT_EQ(ExtendedLengthPath(L"Relative"), expected + L"Relative");
}

TEST(WindowsTreeMeasuringVolume, GivesFreeSpaceAndFileSystemOrNothing) {
    WindowsTreeMeasuring measuring;
    // volumeQuery returns something to call later; the second pair of parentheses runs the query
    // at once.
    const core::VolumeSpace system = measuring.volumeQuery(L"C:\\")();
    ASSERT_TRUE(system.freeBytes.has_value());
    EXPECT_GT(*system.freeBytes, 0u);
    EXPECT_FALSE(system.fileSystem.empty());
    std::printf("C:\\ reports the file system \"%ls\"\n", system.fileSystem.c_str());

    // A letter with no drive behind it.
    wchar_t unused = 0;
    // Bit 0 of the drive mask is A, so Z is bit 25. The search runs down from Z to D and ends at
    // the first letter whose bit is clear.
    for (wchar_t letter = L'Z'; letter > L'C' && !unused; --letter)
        if (!(::GetLogicalDrives() & (1u << (letter - L'A')))) unused = letter;
    ASSERT_NE(unused, 0);
    // A missing drive is no error: both answers just stay empty.
    const core::VolumeSpace none = QueryVolume(std::wstring(1, unused) + L":\\");
    EXPECT_FALSE(none.freeBytes.has_value());
    EXPECT_TRUE(none.fileSystem.empty());
}

}  // namespace
