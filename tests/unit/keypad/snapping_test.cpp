#include "keypad/snapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace pulsello {

void PrintTo(const SnappedPosition& at, std::ostream* out) {
    *out << at.x << "," << at.y;
}

namespace {

constexpr WorkArea kFullHd{0, 0, 1920, 1040};
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(SnapToWorkAreaTest, PullsEdgesWithinTwentyPixelsFlush) {
    struct Case {
        WorkArea area;
        std::int32_t x, y, cx, cy;
        SnappedPosition expected;
    };
    const Case cases[] = {
        // left edge, equality included
        {kFullHd, 20, 300, 50, 663, {0, 300}},
        {kFullHd, 21, 300, 50, 663, {21, 300}},
        // right edge: right side at R - 20 snaps
        {kFullHd, 1850, 300, 50, 663, {1870, 300}},
        {kFullHd, 1849, 300, 50, 663, {1849, 300}},
        // top edge
        {kFullHd, 500, 20, 50, 663, {500, 0}},
        {kFullHd, 500, 21, 50, 663, {500, 21}},
        // bottom edge: bottom at B - 20 snaps
        {kFullHd, 500, 357, 50, 663, {500, 377}},
        {kFullHd, 500, 356, 50, 663, {500, 356}},
        // beyond an edge: back onto the primary work area
        {kFullHd, -300, 300, 50, 663, {0, 300}},
        {kFullHd, 2500, 300, 50, 663, {1870, 300}},
        {kFullHd, 500, -50, 50, 41, {500, 0}},
        {kFullHd, 500, 5000, 50, 41, {500, 999}},
        // too wide or too tall for both rules: right and bottom win
        {kFullHd, 5, 300, 1900, 663, {20, 300}},
        {kFullHd, 500, 5, 50, 1030, {500, 10}},
        // a corner
        {kFullHd, 1860, 1000, 50, 41, {1870, 999}},
        // a work area that does not start at the origin (taskbars left and top)
        {{62, 40, 1920, 1080}, 80, 59, 50, 663, {62, 40}},
        {{62, 40, 1920, 1080}, 83, 61, 50, 663, {83, 61}},
        // absurd proposals near the ends of the 32-bit range still land on the work area
        {kFullHd, kMax - 10, kMin + 5, 50, 41, {1870, 0}},
        {kFullHd, kMin, kMax, 50, 41, {0, 999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "proposed " << c.x << "," << c.y << " " << c.cx << "x"
                                          << c.cy << " in " << c.area.left << "," << c.area.top
                                          << "-" << c.area.right << "," << c.area.bottom);
        const SnappedPosition at = SnapToWorkArea(c.area, c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

class ScriptedWorkArea : public WorkAreaSource {
public:
    std::optional<WorkArea> ReadWorkArea() override {
        ++reads;
        return area;
    }
    std::optional<WorkArea> area;
    int reads = 0;
};

TEST(SnapToWorkAreaTest, TheDistanceIsScaledToTheDpi) {
    struct Case {
        int dpi;
        std::int32_t x;
        SnappedPosition expected;
    };
    const Case cases[] = {
        {96, 20, {0, 300}},   {96, 21, {21, 300}}, {120, 25, {0, 300}},
        {120, 26, {26, 300}}, {192, 40, {0, 300}}, {192, 41, {41, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " at " << c.dpi);
        EXPECT_EQ(SnapToWorkArea(kFullHd, c.x, 300, 100, 400, c.dpi), c.expected);
    }
}

TEST(SnapToWorkAreaTest, ReadsTheWorkAreaAfreshForEveryChange) {
    ScriptedWorkArea source;
    source.area = kFullHd;
    EXPECT_EQ(SnapToCurrentWorkArea(source, 1830, 300, 50, 663), (SnappedPosition{1830, 300}));
    source.area = WorkArea{0, 0, 1858, 1040}; // the taskbar moved to the right
    EXPECT_EQ(SnapToCurrentWorkArea(source, 1830, 300, 50, 663), (SnappedPosition{1808, 300}));
    EXPECT_EQ(source.reads, 2);
}

TEST(SnapToWorkAreaTest, WithoutAUsableWorkAreaTheProposalStands) {
    const std::optional<WorkArea> unusable[] = {
        std::nullopt,
        WorkArea{},              // what an unread rectangle would hold
        WorkArea{0, 0, 0, 1040}, // no width
        WorkArea{0, 500, 1920, 500},
    };
    for (const std::optional<WorkArea>& area : unusable) {
        SCOPED_TRACE(area ? "empty work area" : "unreadable work area");
        ScriptedWorkArea source;
        source.area = area;
        EXPECT_EQ(SnapToCurrentWorkArea(source, 10, 10, 50, 663), (SnappedPosition{10, 10}));
    }
}

} // namespace
} // namespace pulsello
