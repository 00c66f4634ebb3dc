/*
 * Names the folder of the running test, plants a registry setting, and takes snapshots of the temp
 * folder whose difference shows what a step left behind.
 */
#include "support/Scenario.h"

#include <windows.h>

namespace e2e {

std::wstring currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-test";
    // Suite "Sizes/Copy" with test "Runs/0" becomes "Sizes_Copy.Runs_0", one folder level instead
    // of three.
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':') c = '_';  // parameterised tests
    return {name.begin(), name.end()};
}

void plantUsableCopyToolPath() {
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    writeString(SettingsKey, L"ExecutablePath", std::wstring(system) + L"\\notepad.exe");
}

std::set<std::wstring> listFilesInTemp() {
    wchar_t folder[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, folder);
    std::set<std::wstring> files;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((std::wstring(folder) + L"knt*.tmp").c_str(), &data);
    // A search that matches nothing gives this too, so no list files means an empty set.
    if (find == INVALID_HANDLE_VALUE) return files;
    do files.insert(std::wstring(folder) + data.cFileName);
    while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return files;
}

std::set<std::wstring> listFilesCreatedSince(const std::set<std::wstring>& before) {
    std::set<std::wstring> created;
    // Compared by full path: a file deleted and made again under its old name does not count as
    // created.
    for (const auto& file : listFilesInTemp())
        if (!before.count(file)) created.insert(file);
    return created;
}

}  // namespace e2e
