// The pre-flight against real drives: a small tmpfs as the target drive, a
// 5 GiB sparse file and a folder deep enough that its copy's path passes the
// classic limit; and the bound, which ends the measuring but not the run.
#include <optional>

#include "core/CopyRun.h"
#include "core/PreflightReport.h"
#include "shared/CopyRunLog.h"
#include "support/Drives.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingLauncher.h"
#include "support/SmallDrive.h"
#include "support/WindowScript.h"
#include "win/UniqueHandle.h"
#include "ui/CopyRunThread.h"
#include "ui/processingForm.h"

using namespace uitest;

namespace {

const std::wstring Key = win::SettingsKey;
// The expected texts below spell out "G:\" themselves, and so does the setting written in
// useSmallDrive, so a change of letter has to be made there as well.
constexpr wchar_t SmallDriveLetter = L'G';

// A file that claims the size without taking the room: Wine sets the end of
// the file with the host's ftruncate, which leaves a hole.
void makeSparseFile(const std::wstring& path, ULONGLONG size) {
    win::UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << "cannot create " << ::testing::PrintToString(path);
    LARGE_INTEGER end{};
    // The offset is a signed 64-bit number; the 5 GiB asked for below are 5,368,709,120 bytes,
    // more than 32 bits can hold.
    end.QuadPart = static_cast<LONGLONG>(size);
    ASSERT_TRUE(::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
    // The file ends wherever the pointer stands, so the pointer has to be moved first.
    ASSERT_TRUE(::SetEndOfFile(file.get()));
}

// This prefix lifts the MAX_PATH limit but also turns off the usual tidying of paths, so the path
// passed in must be absolute and written with backslashes.
std::wstring extended(const std::wstring& path) { return L"\\\\?\\" + path; }

// Sets up a root folder and a tool for each test; the small drive and the deep folders are made
// only by the tests that ask for them, and TearDown undoes whatever was made.
class PreflightDrivesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // An empty file will do, because the tests look at the recorded launch or at the thread's
        // outcome and not at anything the tool does.
        tool = folder.write(L"tool.exe", "");
        root = folder.folder(L"root");
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::ExecutablePath, tool);
    }
    // The drive letter is given up only if this test defined it, so a G: that was there before
    // stays. The folders are removed from the deepest up, since a folder must be empty to be
    // removed; x.txt is tried in each of them although only the last has one, and the failed
    // deletes do no harm.
    void TearDown() override {
        if (smallDriveDefined) mountmgr::Define(SmallDriveLetter, DRIVE_NO_ROOT_DIR, "");
        // The deep folders are beyond MAX_PATH: removed here in the form that reaches them.
        for (auto at = deepFolders.rbegin(); at != deepFolders.rend(); ++at) {
            ::DeleteFileW(extended(*at + L"\\x.txt").c_str());
            ::RemoveDirectoryW(extended(*at).c_str());
        }
        MainWindowTest::TearDown();
    }

    // An empty 1,024 KiB drive as G:, the target; the test is skipped where
    // no such drive can be had.
    void useSmallDrive() {
        smallDrive.emplace(folder.folder(L"stick"), 1024);
        if (!smallDrive->ready()) GTEST_SKIP() << "No small drive for the pre-flight: " << smallDrive->whyNotReady();
        // Each drive has one bit, counted from A:, so G: is bit 6, with the value 64.
        if (::GetLogicalDrives() & (1u << (SmallDriveLetter - L'A'))) GTEST_SKIP() << "Drive G: is taken in this prefix";
        ASSERT_TRUE(mountmgr::Define(SmallDriveLetter, DRIVE_REMOVABLE, smallDrive->unixFolder()));
        // Set only after the definition has succeeded, because TearDown relies on it to decide
        // whether the letter is its own to remove.
        smallDriveDefined = true;
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::TargetDrive, L"G");
    }

    // Runs the whole copy window and returns its log. The script is registered first because
    // showModal blocks until the window closes: it waits for Close to be enabled, which marks the
    // end of the run, reads the log and then presses Close.
    std::vector<std::wstring> run(std::vector<std::wstring> sources) {
        std::vector<std::wstring> lines;
        script.then(ui::ProcessingWindowClassName, [&](HWND shown) {
            HWND close = ::GetDlgItem(shown, ui::ProcessingIds::Close);
            testshared::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; },
                                  std::chrono::milliseconds(10000));
            // Read before the click, as the output control goes away with the window.
            lines = testshared::SplitLogLines(DialogWatcher::textOf(::GetDlgItem(shown, ui::ProcessingIds::Output)));
            ::PostMessageW(close, BM_CLICK, 0, 0);
        });
        ui::TfrmProcessing runWindow;
        runWindow.RootPath = root;
        runWindow.SourceSubdirectoryList = std::move(sources);
        runWindow.TemporaryFilePath = folder.file(L"list.tmp");
        runWindow.RzLauncher = &launcher;
        runWindow.showModal(nullptr);
        return lines;
    }

    // root\Deep\<100 a>\<100 b>\<60 c>\x.txt; the last folder and its file
    // are 260 characters or more once copied under "G:\Deep".
    void makeDeepFolder() {
        // Lengths on the target: "G:\Deep" has 7 characters, and the three levels add 101, 101 and
        // 61 with their backslashes, which makes 270 for the last folder and 276 for its file. The
        // level above has only 209, so exactly one folder passes the limit of 248.
        std::wstring path = folder.folder(L"root\\Deep");
        for (const auto& [letter, length] : {std::pair{L'a', 100}, std::pair{L'b', 100}, std::pair{L'c', 60}}) {
            path += L"\\" + std::wstring(static_cast<std::size_t>(length), letter);
            // One level at a time, since CreateDirectoryW does not create missing parents.
            ASSERT_TRUE(::CreateDirectoryW(extended(path).c_str(), nullptr));
            // Recorded once it exists, parents before children; TearDown walks the list backwards
            // and depends on that order.
            deepFolders.push_back(path);
        }
        win::UniqueFileHandle file(::CreateFileW(extended(path + L"\\x.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), "x", 1, &written, nullptr));
    }

    // Declared first and so destroyed last: the small drive keeps its "stick" folder in here and
    // must be gone before the folder is.
    TempFolder folder;
    std::wstring tool, root;
    std::vector<std::wstring> deepFolders;
    RecordingLauncher launcher;
    WindowScript script;
    std::optional<SmallDrive> smallDrive;
    bool smallDriveDefined = false;
};

TEST_F(PreflightDrivesTest, ASmallDriveALargeFileAndADeepFolderAreWarnedOfAndTheToolStillStarts) {
    // A skip or a failed assertion inside the helper leaves only the helper. This line stops the
    // test after a failure and the next one after a skip.
    ASSERT_NO_FATAL_FAILURE(useSmallDrive());
    if (IsSkipped()) return;

    folder.folder(L"root\\Media");
    makeSparseFile(folder.file(L"root\\Media\\big.bin"), 5ull << 30);
    makeDeepFolder();
    ULARGE_INTEGER free{};
    ASSERT_TRUE(::GetDiskFreeSpaceExW(L"G:\\", &free, nullptr, nullptr));
    ASSERT_LT(free.QuadPart, 5ull << 30);
    wchar_t fileSystem[MAX_PATH + 1] = {};
    ::GetVolumeInformationW(L"G:\\", nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1);
    std::printf("The tmpfs drive: %llu bytes free, file system \"%ls\"\n", free.QuadPart, fileSystem);

    // The texts below are fixed to "1.0 MB", so the drive must be entirely empty: 1,024 KiB are
    // 1,048,576 bytes.
    ASSERT_EQ(free.QuadPart, 1048576u) << "the drive is the empty 1,024 KiB one";
    const std::wstring freeText = L"1.0 MB";
    // The file system's name depends on the host, so it is taken from the drive, and its brackets
    // are expected only if there is a name.
    const std::wstring summary = L"Size to copy: 5.0 GB in 2 files; G:\\ has " + freeText + L" free" +
                                 (fileSystem[0] ? L" (" + std::wstring(fileSystem) + L")" : L"");
    const std::wstring deep = L"G:\\Deep\\" + std::wstring(100, L'a') + L"\\" + std::wstring(100, L'b') + L"\\" +
                              std::wstring(60, L'c');
    // Copy expects the summary and three warnings, Test the summary alone. The deep folder has
    // more than 260 characters too, yet the warning about paths counts just its file, so both
    // counts are 1.
    struct Case {
        const wchar_t* operation;
        std::vector<std::wstring> preflightLines;
    };
    const Case cases[] = {
        {L"Copy",
         {summary,
          L"Warning: The folders to copy (5.0 GB, taking 5.0 GB in clusters of 4.0 KB) are larger than the free "
          L"space on G:\\ (" +
              freeText + L"); files already on G:\\ that /OverwriteOlder skips may make it fit",
          L"Warning: 1 target folder has 248 characters or more, too many for programs that are not long-path "
          L"aware to create: \"" +
              deep + L"\"",
          L"Warning: 1 target path has 260 characters or more, too many for programs that are not long-path "
          L"aware: \"" +
              deep + L"\\x.txt\""}},
        {L"Test", {summary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.operation)));
        win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::OperationStr, c.operation);
        // Emptied for each pass, so that the single launch checked below belongs to this
        // operation.
        launcher.launches.clear();
        const std::vector<std::wstring> lines = run({L"Media", L"Deep"});
        ASSERT_GE(lines.size(), 8u) << ::testing::PrintToString(lines);
        std::vector<std::wstring> expected{L"Folders to copy: 2", L"Folders skipped: 0"};
        expected.insert(expected.end(), c.preflightLines.begin(), c.preflightLines.end());
        const std::wstring parameters =
            std::wstring(c.operation) + L" *\"" + folder.file(L"list.tmp") + L"\" \"G:\\\" /OverwriteOlder /NoClose";
        expected.push_back(L"Launching TeraCopy");
        expected.push_back(L"TeraCopy command line parameters: " + parameters);
        // The first six lines of the log are not compared. From there on it must match exactly, so
        // an additional warning fails the test as surely as a missing one.
        EXPECT_EQ(std::vector<std::wstring>(lines.begin() + 6, lines.end()), expected);
        // The warnings must not hold up the run: the tool is launched once in either case.
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(launcher.launches[0].second, parameters);
    }
}

// 300 files of one byte are 300 bytes of data but take 1.2 MB in the drive's
// clusters of 4 KB: more than its 1 MB. The folder is listed twice (in
// another letter case) and measured once.
TEST_F(PreflightDrivesTest, ManySmallFilesAreWarnedOfByTheClustersTheyTakeAndAFolderListedTwiceIsMeasuredOnce) {
    ASSERT_NO_FATAL_FAILURE(useSmallDrive());
    if (IsSkipped()) return;
    folder.folder(L"root\\Small");
    // Each one-byte file takes a whole cluster: 300 x 4,096 = 1,228,800 bytes, or 1.17 MB, which
    // the warning shows as 1.1 because further decimals are cut off. The drive holds 1,048,576
    // bytes, which 256 such files would fill exactly.
    for (int i = 0; i < 300; ++i) folder.write(L"root\\Small\\f" + std::to_wstring(i) + L".txt", "x");
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    ASSERT_TRUE(::GetDiskFreeSpaceW(L"G:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters));
    ASSERT_EQ(sectorsPerCluster * bytesPerSector, 4096u) << "the expected texts are for clusters of 4 KB";
    ULARGE_INTEGER free{};
    ASSERT_TRUE(::GetDiskFreeSpaceExW(L"G:\\", &free, nullptr, nullptr));
    ASSERT_EQ(free.QuadPart, 1024u * 1024u);

    // Both names mean the same folder, as Windows ignores letter case in paths. Measured twice, it
    // would show up as 600 files.
    const std::vector<std::wstring> lines = run({L"Small", L"small"});
    ASSERT_GE(lines.size(), 10u) << ::testing::PrintToString(lines);
    // The summary follows six opening lines and the two folder counts. It is cut at " free"
    // because the file system's name may come after that.
    const std::wstring summary = lines[8].substr(0, lines[8].find(L" free"));
    EXPECT_EQ(summary, L"Size to copy: 300 bytes in 300 files; G:\\ has 1.0 MB");
    EXPECT_EQ(lines[9],
              L"Warning: The folders to copy (300 bytes, taking 1.1 MB in clusters of 4.0 KB) are larger "
              L"than the free space on G:\\ (1.0 MB); files already on G:\\ that /OverwriteOlder skips "
              L"may make it fit");
    EXPECT_EQ(lines[10], L"Launching TeraCopy");
}

// The run's thread with a bound already passed: the first folder's own files
// are all it measures, and the run goes on to the launch.
TEST_F(PreflightDrivesTest, ATreeTooLargeForTheBoundStillLaunchesWithALowerBound) {
    win::WriteRegString(HKEY_CURRENT_USER, Key, win::SettingName::TargetDrive, L"E");
    folder.folder(L"root\\Alpha");
    folder.folder(L"root\\Gamma");
    // The three files directly in Alpha hold 1 + 2 + 3 = 6 bytes, the lower bound expected at the
    // end.
    folder.write(L"root\\Alpha\\one.txt", "1");
    folder.write(L"root\\Alpha\\two.txt", "22");
    folder.write(L"root\\Alpha\\three.txt", "333");
    // These subfolders and Gamma are what the bound must leave out; measured in full, the tree
    // would come to 91 bytes in 24 files.
    for (int i = 0; i < 20; ++i) {
        folder.folder(L"root\\Alpha\\sub" + std::to_wstring(i));
        folder.write(L"root\\Alpha\\sub" + std::to_wstring(i) + L"\\more.txt", "more");
    }
    folder.write(L"root\\Gamma\\g.txt", "gamma");

    constexpr UINT ResultsWaiting = WM_APP + 1;
    // A message-only window: it is never shown and serves just as the address to which the
    // thread's results are posted.
    HWND receiver = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(receiver, nullptr);
    win::ResultQueue results;
    results.attach(receiver, ResultsWaiting);
    bool endTaken = false;
    ui::CopyRunThread thread;
    // The bound of 0 ms has passed before the measuring begins, so the outcome does not depend on
    // how fast the machine is.
    thread.start(
        {root, {L"Alpha", L"Gamma"}, folder.file(L"list.tmp")}, results.sender(), [&] { endTaken = true; },
        nullptr, std::chrono::milliseconds(0));
    MSG msg{};
    const bool ended = testshared::WaitUntil(
        [&] {
            // Nothing else in the test takes the receiver's messages, so the results, the end
            // included, arrive only through this loop.
            if (::PeekMessageW(&msg, receiver, ResultsWaiting, ResultsWaiting, PM_REMOVE)) results.runWaiting();
            return endTaken;
        },
        std::chrono::milliseconds(10000));
    // Finished before the receiver is destroyed, so the thread has a window to post to for as long
    // as it runs.
    const ui::CopyRunThread::Outcome outcome = thread.finish();
    ::DestroyWindow(receiver);
    ASSERT_TRUE(ended) << "the run never ended";
    EXPECT_FALSE(outcome.failure);
    const std::vector<std::wstring> lines = testshared::SplitLogLines(thread.takeLines());
    ASSERT_GE(lines.size(), 3u);
    // Counted from the end: the summary, the launch line, then the parameters. The summary is cut
    // before "; E:\" because the free space on that drive differs between machines.
    EXPECT_EQ(lines[lines.size() - 3].substr(0, lines[lines.size() - 3].find(L"; E:\\")),
              L"Size to copy: at least 6 bytes in 3 files (measuring stopped after 0 s)");
    EXPECT_EQ(lines[lines.size() - 2], L"Launching TeraCopy");
    // The thread does not start the tool in this test; it hands back what to launch, with the
    // executable taken from the setting written in SetUp.
    ASSERT_TRUE(outcome.launch.has_value());
    EXPECT_EQ(outcome.launch->executable, tool);
}

}  // namespace
