#include "common/scale.h"

#include <gtest/gtest.h>

namespace pulsello {
namespace {

TEST(ScaleTest, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
    struct Case {
        int design;
        int dpi;
        int expected;
    };
    const Case cases[] = {
        // At 96 DPI every design value is itself.
        {0, 96, 0},
        {55, 96, 55},
        {-11, 96, -11},
        // 125 %: 55 * 1.25 = 68.75, 41 * 1.25 = 51.25, 2 * 1.25 = 2.5 (a half: away from zero)
        {55, 120, 69},
        {41, 120, 51},
        {2, 120, 3},
        {-2, 120, -3},
        {-11, 120, -14}, // 13.75: a font height grows like a size
        // 150 %: 55 * 1.5 = 82.5, 661 * 1.5 = 991.5, 37 * 1.5 = 55.5
        {55, 144, 83},
        {661, 144, 992},
        {37, 144, 56},
        {-11, 144, -17},
        // 200 %: exact doubles.
        {50, 192, 100},
        {-11, 192, -22},
        // Another scale the keypad has no pictures for (175 %).
        {20, 168, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.design << " at " << c.dpi);
        EXPECT_EQ(Scale(c.design, c.dpi), c.expected);
    }
}

TEST(ScaleTest, ScalesBetweenAnyTwoDpisAndLeavesAnUnknownDpiAlone) {
    EXPECT_EQ(ScaleBetween(663, 96, 144), 995); // 994.5
    EXPECT_EQ(ScaleBetween(995, 144, 96), 663); // 663.33
    EXPECT_EQ(ScaleBetween(100, 192, 120), 63); // 62.5
    EXPECT_EQ(ScaleBetween(100, 0, 120), 100);  // no DPI to scale from
    EXPECT_EQ(ScaleBetween(-100, 192, 120), -63);
}

} // namespace
} // namespace pulsello
