// Rasterises a glow button's face with anti-aliased rounded corners. Plain pixel arithmetic,
// so the look is the same on every platform and can be checked without a screen.
#pragma once

#include <cstdint>
#include <span>

#include "ui/glow_appearance.h"

namespace pulsello {

// A 32-bit top-down pixel surface in the platform's DIB layout: each pixel is 0xAARRGGBB in
// a 32-bit word (bytes blue, green, red, alpha in memory).
struct PixelSurface {
    std::span<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

constexpr std::uint32_t ToPixel(Colour c) {
    return 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) |
           BlueOf(c);
}
constexpr Colour FromPixel(std::uint32_t p) {
    return Rgb(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p));
}

// Where the face's parts lie, in surface rows. The fill is the inside of the border; its top
// half is the upper part, its bottom half the mirror part.
struct GlowFaceRows {
    int fillTop;
    int split;      // first row of the mirror part
    int fillBottom; // exclusive
};
GlowFaceRows GlowFaceRowsFor(int height, int borderWidth);

// The colour the face has at a row of the fill, before any anti-aliasing of the edges.
Colour GlowFillColour(const GlowStateColours& colours, int height, int borderWidth, int row);

// Draws the face over what the surface already holds (the parent's background), which shows
// through the rounded corners. The whole surface is the face's rectangle.
void RenderGlowFace(PixelSurface surface, const GlowStateColours& colours, int cornerRadius,
                    int borderWidth);

} // namespace pulsello
