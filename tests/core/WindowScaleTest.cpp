// A window whose stored placement puts it on a monitor of another scale is
// laid out for that scale before it shows, keeping the stored size.
#include <gtest/gtest.h>

#include "core/WindowScale.h"

namespace {

TEST(PlaceAtDpi, LaysTheWindowOutAgainOnlyWhenTheScaleChangedAndKeepsTheStoredSize) {
    struct Case {
        const char* name;
        int laidOutDpi, placedDpi, width, height;
        bool relayout;
        int openWidth, openHeight;
    };
    // The smallest outer size is 640 x 480 at 96 DPI: 960 x 720 at 144, 800 x 600 at 120.
    const Case cases[] = {
        {"same scale", 96, 96, 900, 700, false, 900, 700},
        {"same scale, smaller than the smallest size: left as stored", 144, 144, 700, 500, false, 700, 500},
        {"stored on a 150 % monitor, made at 100 %", 96, 144, 1404, 1050, true, 1404, 1050},
        {"stored on a 100 % monitor, made at 150 %", 144, 96, 900, 700, true, 900, 700},
        {"a 100 % minimum size on a monitor now at 150 %", 96, 144, 640, 480, true, 960, 720},
        {"only too narrow at 125 %", 96, 120, 700, 650, true, 800, 650},
        {"only too low at 125 %", 96, 120, 900, 580, true, 900, 600},
        {"made at 200 %, placed at 175 %", 192, 168, 1300, 900, true, 1300, 900},
        {"a DPI that could not be read", 96, 0, 900, 700, false, 900, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::PlacedWindow placed = core::PlaceAtDpi(c.laidOutDpi, c.placedDpi, c.width, c.height, 640, 480);
        EXPECT_EQ(placed.relayout, c.relayout);
        EXPECT_EQ(placed.width, c.openWidth);
        EXPECT_EQ(placed.height, c.openHeight);
    }
}

}  // namespace
