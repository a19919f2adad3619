// Every design position and size is a 96-DPI logical value. They all reach the platform
// through Scale, so that following the monitor's DPI later is a change in one place.
#pragma once

namespace pulsello {

inline constexpr int kDesignDpi = 96;

constexpr int Scale(int logicalPixels) {
    return logicalPixels;
}

} // namespace pulsello
