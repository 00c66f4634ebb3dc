// The copy job from the outside with paths longer than MAX_PATH: the
// project, its root and its folders.
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "support/CopyJobScenario.h"

using namespace e2e;
namespace ids = ui::MainIds;

namespace {

// Removes a folder and everything in it with the system's own calls: the C
// runtime's search (under std::filesystem) stops at MAX_PATH.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &data));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

struct TreeRemover {
    std::wstring folder;
    ~TreeRemover() { removeTree(folder); }
};

// Paths longer than MAX_PATH: a project file, a root and source folders of
// more than 259 characters open, save, pass the run's checks and reach the
// list file and the copy tool as they are.
TEST_F(CopyJob, PathsLongerThanMaxPathOpenSaveAndAreCopied) {
    std::filesystem::path deep;
    for (int i = 0; i < 5; ++i) deep /= L"folder-" + std::to_wstring(i) + L"-" + std::wstring(50, L'l');
    const TreeRemover removeDeep{(temp / *deep.begin()).wstring()};
    const std::wstring longRoot = temp.makeFolder(deep / L"root").wstring();
    temp.writeFile(deep / L"root\\Alpha\\a.txt", "alpha");
    temp.writeFile(deep / L"root\\Gamma\\deep\\g.txt", "gamma");
    const std::wstring project =
        temp.writeFile(deep / L"projects\\long.vlpj", "[Root]\r\nRootDirectory=" + ansi(longRoot) +
                                                          "\r\n[Source]\r\nsource0=Alpha\r\nsource1=Beta\r\nsource2=Gamma\r\n")
            .wstring();
    ASSERT_GT(longRoot.size(), 259u);
    ASSERT_GT(project.size(), 259u);

    auto app = AppProcess::start({project}, temp.path());
    pid_ = app.pid();
    HWND main = app.mainWindow();
    EXPECT_EQ(text(main), L"Kestomar: long");
    EXPECT_EQ(text(control(main, ids::RootPath)), longRoot);
    HWND list = control(main, ids::SourceList);
    ASSERT_EQ(listItems(list), (std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}));

    // Beta goes, and the save rewrites the file in its long folder.
    selectListItem(list, 1);
    HWND remove = control(main, ids::RemoveSource);
    require([&] { return isEnabled(remove); }, L"Remove enabled by the selection");
    click(remove);
    require([&] { return listCount(list) == 2; }, L"Beta removed");
    command(main, ids::MenuSave);
    const std::string saved = "source0=Alpha\r\nsource1=Gamma\r\n";
    require([&] { return readBytes(project).find(saved) != std::string::npos; }, L"the project saved");
    EXPECT_EQ(readBytes(project).find("Beta"), std::string::npos);
    EXPECT_NE(readBytes(project).find("RootDirectory=" + ansi(longRoot) + "\r\n"), std::string::npos);
    expectNoMessageBox(app);

    const auto log = runToTheEnd(openOptions(main));
    EXPECT_NE(std::find(log.begin(), log.end(), L"Root Path: " + longRoot), log.end());
    for (const auto& line : log) EXPECT_FALSE(line.starts_with(L"Error")) << narrow(line);
    const std::wstring listFile = listFileOf(log);
    const std::string listBytes = ansi(longRoot + L"\\Alpha\r\n" + longRoot + L"\\Gamma\r\n");
    EXPECT_EQ(readBytes(listFile), listBytes);
    const CopyToolRecord received = records.waitFor(1);
    EXPECT_EQ(received.listFile, listBytes);
    EXPECT_EQ(readBytes(L"E:\\Alpha\\a.txt"), "alpha") << received.result;
    EXPECT_EQ(readBytes(L"E:\\Gamma\\deep\\g.txt"), "gamma");
    CopyToolRecords::requireSummaries(1);
}

}  // namespace
