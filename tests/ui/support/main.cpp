// Window tests need COM (file dialogs) and the common controls.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "win/UniqueHandle.h"

int main(int argc, char** argv) {
    win::ComInit com;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
