#pragma once
// Base fixture of every end-to-end test: the settings key is removed before and
// after the test, each test gets its own empty temp folder, and the shortcuts
// its projects add to the shell's Recent items are removed after it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shared/RecentItems.h"
#include "support/AppProcess.h"
#include "support/Controls.h"
#include "support/Dialogs.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/Wait.h"

namespace e2e {

std::wstring currentTestName();  // "Suite.Test", safe as a folder name

// Stores a copy tool path that exists, so the program's start-up check of the
// setting opens no dialog in scenarios about something else.
void plantUsableCopyToolPath();

// Full paths of the copy tool list files ("knt*.tmp") in the temp folder now.
std::set<std::wstring> listFilesInTemp();
// The list files in the temp folder now that were not there before.
std::set<std::wstring> listFilesCreatedSince(const std::set<std::wstring>& before);

class Scenario : public ::testing::Test {
protected:
    Scenario() : temp(currentTestName()) {}
    void SetUp() override { deleteSettings(); }
    void TearDown() override { deleteSettings(); }

    TempFolder temp;
    // The program puts every project it opens or saves among the shell's Recent items.
    testshared::RecentItemsCleanup recentItems;
};

}  // namespace e2e
