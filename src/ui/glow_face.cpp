/*
 * Draws the face pixel by pixel over whatever the surface already holds. Each row gets one fill
 * colour from a two-part vertical gradient: GlowFaceRowsFor splits the rows inside the border into
 * an upper half and a mirror half, and GlowFillColour interpolates within the half a row falls in.
 * Each pixel is then blended twice, using a signed distance to a rounded box: first toward the
 * border colour by how much the outer box covers it, then toward the fill by how much the inner
 * box, inset by the border width, covers it.
 */
#include "ui/glow_face.h"

#include <algorithm>
#include <cmath>

namespace pulsello {
namespace {

// Signed distance from a point to a rounded rectangle (negative inside).
double RoundedBoxDistance(double x, double y, double left, double top, double right, double bottom,
                          double radius) {
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    // qx and qy are how far the point lies past the straight part of each edge; both are positive
    // only in a corner region.
    const double qx = std::abs(x - cx) - ((right - left) / 2 - radius);
    const double qy = std::abs(y - cy) - ((bottom - top) / 2 - radius);
    const double ox = std::max(qx, 0.0);
    const double oy = std::max(qy, 0.0);
    // In a corner this is the distance to the corner circle's centre minus the radius; elsewhere
    // it is the larger axis term minus the radius.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

// How much of the pixel whose centre is (x, y) the rounded box covers, 0 to 1.
double Coverage(double x, double y, double left, double top, double right, double bottom,
                double radius) {
    // A pixel centre exactly on the edge has distance 0 and gets coverage 0.5; one half a pixel
    // inside gets 1.
    return std::clamp(0.5 - RoundedBoxDistance(x, y, left, top, right, bottom, radius), 0.0, 1.0);
}

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

Colour Lerp(Colour from, Colour to, double t) {
    return Rgb(Mix(RedOf(from), RedOf(to), t), Mix(GreenOf(from), GreenOf(to), t),
               Mix(BlueOf(from), BlueOf(to), t));
}

// Position of a row within a part: 0 on its first row, 1 on its last.
double Position(int row, int first, int end) {
    // Example: first 1, end 5 gives span 3, so rows 1 to 4 map to 0, 1/3, 2/3, 1; a one-row part
    // has span 0 and maps to 0.
    const int span = end - first - 1;
    return span > 0 ? static_cast<double>(row - first) / span : 0.0;
}

} // namespace

GlowFaceRows GlowFaceRowsFor(int height, int borderWidth) {
    // Example: height 20, border 1 gives fillTop 1, split 10, fillBottom 19. The clamps keep
    // fillTop <= height and fillBottom >= fillTop when the border is thicker than half the height.
    const int fillTop = std::min(borderWidth, height);
    const int fillBottom = std::max(fillTop, height - borderWidth);
    return {fillTop, fillTop + (fillBottom - fillTop) / 2, fillBottom};
}

Colour GlowFillColour(const GlowStateColours& colours, int height, int borderWidth, int row) {
    const GlowFaceRows rows = GlowFaceRowsFor(height, borderWidth);
    if (row < rows.split) {
        return Lerp(colours.upperFrom, colours.upperTo,
                    Position(std::max(row, rows.fillTop), rows.fillTop, rows.split));
    }
    return Lerp(colours.mirrorFrom, colours.mirrorTo,
                Position(std::min(row, rows.fillBottom - 1), rows.split, rows.fillBottom));
}

void RenderGlowFace(PixelSurface surface, const GlowStateColours& colours, int cornerRadius,
                    int borderWidth) {
    const int w = surface.width;
    const int h = surface.height;
    if (w <= 0 || h <= 0 || surface.pixels.size() < static_cast<std::size_t>(w) * h) {
        return;
    }
    // The radius is capped at half the shorter side: a 10 by 6 surface asked for radius 5 gets 3.
    const double radius = std::clamp<double>(cornerRadius, 0.0, std::min(w, h) / 2.0);
    const double border = std::max(0, borderWidth);
    const double innerRadius = std::max(0.0, radius - border);
    for (int y = 0; y < h; ++y) {
        const Colour fill = GlowFillColour(colours, h, borderWidth, y);
        const double cy = y + 0.5;
        for (int x = 0; x < w; ++x) {
            const double cx = x + 0.5;
            const double outer = Coverage(cx, cy, 0, 0, w, h, radius);
            // Pixels outside the outer box keep the parent's background, which is how the corners
            // show through.
            if (outer <= 0.0) {
                continue;
            }
            const double inner =
                Coverage(cx, cy, border, border, w - border, h - border, innerRadius);
            std::uint32_t& pixel = surface.pixels[static_cast<std::size_t>(y) * w + x];
            // The border goes on first and the fill over it, so where the inner coverage is 1 only
            // the fill remains.
            Colour c = Lerp(FromPixel(pixel), colours.border, outer);
            c = Lerp(c, fill, inner);
            pixel = ToPixel(c);
        }
    }
}

} // namespace pulsello
