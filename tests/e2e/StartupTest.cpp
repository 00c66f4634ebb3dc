#include "support/Scenario.h"

namespace e2e {
namespace {

using Startup = Scenario;

TEST_F(Startup, ShowsMainWindowAndEndsWithCodeZeroWhenClosed) {
    auto app = AppProcess::start({}, temp.path());
    EXPECT_EQ(text(app.mainWindow()), L"Kestomar");
    EXPECT_TRUE(isVisible(app.mainWindow()));

    closeWindow(app.mainWindow());
    EXPECT_EQ(app.waitForExit(), 0u);
}

}  // namespace
}  // namespace e2e
