// Every design position and size is a 96-DPI logical value. They all reach the platform
// through Scale, at the DPI of the monitor the keypad is on.
#pragma once

namespace pulsello {

inline constexpr int kDesignDpi = 96;

// The one rounding rule for every design value: to the nearest pixel, halves away from zero
// (as MulDiv rounds), so a negative font height scales like its size. Edges are scaled rather
// than sizes (a key from Scale(left) to Scale(left + width)), so that keys that touch in the
// design touch at every scale and nothing drifts off the right edge. At 96 DPI every value is
// itself.
constexpr int ScaleBetween(int pixels, int fromDpi, int toDpi) {
    if (fromDpi <= 0 || fromDpi == toDpi) {
        return pixels;
    }
    const long long product = static_cast<long long>(pixels) * toDpi;
    const long long half = fromDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / fromDpi
                                         : -((-product + half) / fromDpi));
}

constexpr int Scale(int designPixels, int dpi = kDesignDpi) {
    return ScaleBetween(designPixels, kDesignDpi, dpi);
}

} // namespace pulsello
