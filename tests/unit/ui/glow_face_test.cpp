/*
 * Renders a glow face into a plain pixel buffer prefilled with a background colour, then reads
 * single pixels back to check the gradient ends, the border, the anti-aliased rounded corners and
 * the handling of tiny or undersized surfaces. Render builds a Face whose row-major pixels vector
 * is passed to RenderGlowFace with its width and height, and Face::At turns one stored pixel back
 * into a Colour for comparison.
 */
#include "ui/glow_face.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pulsello {
namespace {

// The downward-gradient test needs upperFrom to be no darker than upperTo in every channel, and
// each colour here differs from the others.
constexpr GlowStateColours kColours = {Rgb(250, 240, 230), Rgb(200, 180, 160), Rgb(90, 80, 70),
                                       Rgb(30, 40, 50), Rgb(0, 0, 255)};
// Differs from every face colour, so an untouched pixel reads back as exactly this; the corner
// test also needs its green to lie above the border's green.
constexpr Colour kBackground = Rgb(10, 200, 10);

struct Face {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    // Row-major index y * width + x with no bounds check, so callers keep x and y inside the
    // surface.
    Colour At(int x, int y) const {
        return FromPixel(pixels[static_cast<std::size_t>(y) * width + x]);
    }
};

// The buffer is filled with the background before rendering, so any pixel RenderGlowFace does not
// write still compares equal to kBackground.
Face Render(int width, int height, int radius = 3) {
    Face face{
        width, height,
        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, ToPixel(kBackground))};
    RenderGlowFace({face.pixels, width, height}, kColours, radius, 1);
    return face;
}

TEST(GlowFace, PartsHaveTheirColoursAtTheirEnds) {
    // 37 high with a 1-pixel border: fill rows 1..35, upper part 1..17, mirror part 18..35.
    const Face face = Render(60, 37);
    const struct {
        const char* what;
        int x;
        int y;
        Colour expected;
    } cases[] = {
        {"upper part, first row", 30, 1, kColours.upperFrom},
        {"upper part, last row", 30, 17, kColours.upperTo},
        {"mirror part, first row", 30, 18, kColours.mirrorFrom},
        {"mirror part, last row", 30, 35, kColours.mirrorTo},
        {"left border", 0, 18, kColours.border},
        {"right border", 59, 18, kColours.border},
        {"top border", 30, 0, kColours.border},
        {"bottom border", 30, 36, kColours.border},
        {"outside the rounded corner", 0, 0, kBackground},
        {"outside the rounded corner", 59, 36, kBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(face.At(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(GlowFace, UpperGradientRunsDownwardsBetweenItsColours) {
    // Column 10 of a 20-wide face stays clear of the rounded corners, so only the vertical
    // gradient shows there.
    const Face face = Render(20, 37);
    for (int y = 2; y <= 17; ++y) {
        SCOPED_TRACE(y);
        // Each channel moves monotonically from upperFrom towards upperTo.
        EXPECT_LE(RedOf(face.At(10, y)), RedOf(face.At(10, y - 1)));
        EXPECT_LE(GreenOf(face.At(10, y)), GreenOf(face.At(10, y - 1)));
        EXPECT_LE(BlueOf(face.At(10, y)), BlueOf(face.At(10, y - 1)));
    }
    // Row 9, midway down the upper part, must equal neither end colour, which shows the gradient
    // blends rather than jumping from one colour to the other.
    EXPECT_NE(face.At(10, 9), kColours.upperFrom);
    EXPECT_NE(face.At(10, 9), kColours.upperTo);
}

TEST(GlowFace, CornersAreAntiAliased) {
    // Where the rounded border crosses a pixel, the pixel mixes border and background.
    const Face face = Render(37, 37, 4);
    // (1,0) lies on the top edge next to the left corner of radius 4, where the rounded border
    // only partly covers the pixel.
    const Colour corner = face.At(1, 0);
    EXPECT_NE(corner, kBackground);
    EXPECT_NE(corner, kColours.border);
    EXPECT_GT(GreenOf(corner), GreenOf(kColours.border));
    EXPECT_LT(GreenOf(corner), GreenOf(kBackground));
}

TEST(GlowFace, DegenerateSurfacesAreSafe) {
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {2, 1}, {1, 40}, {3, 3}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // Each size is degenerate or too small for a radius-3 face; these cases only require the
        // call to return without overrunning the buffer.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, ToPixel(kBackground));
        RenderGlowFace({pixels, w, h}, kColours, 3, 1);
    }
    // A surface smaller than its stated size is left alone rather than overrun.
    std::vector<std::uint32_t> tooSmall(10, ToPixel(kBackground));
    // Ten pixels for a stated 37 by 37 surface; every one of them must still hold the background
    // afterwards.
    RenderGlowFace({tooSmall, 37, 37}, kColours, 3, 1);
    for (std::uint32_t p : tooSmall) {
        EXPECT_EQ(FromPixel(p), kBackground);
    }
}

} // namespace
} // namespace pulsello
