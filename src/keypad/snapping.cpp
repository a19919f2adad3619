/*
 * Pulls a proposed window position flush to the work area's edges when it comes within the
 * DPI-scaled snap distance. SnapToCurrentWorkArea reads the area first and hands the proposal back
 * unchanged when none is usable.
 */
#include "keypad/snapping.h"

#include "common/scale.h"

#include <algorithm>
#include <limits>

namespace pulsello {
namespace {

// Saturates rather than wraps: a 64-bit result beyond the int32 range becomes the nearest end of
// that range.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

SnappedPosition SnapToWorkArea(const WorkArea& workArea, std::int32_t x, std::int32_t y,
                               std::int32_t cx, std::int32_t cy, int dpi) {
    const std::int64_t distance = Scale(kSnapDistance, dpi);
    std::int64_t newX = x;
    std::int64_t newY = y;
    if (newX <= workArea.left + distance) {
        newX = workArea.left;
    }
    if (newX + cx >= workArea.right - distance) {
        // With right 1920, cx 400 and d 20, x 1510 gives 1910 >= 1900, so x becomes 1520.
        newX = std::int64_t{workArea.right} - cx;
    }
    if (newY <= workArea.top + distance) {
        newY = workArea.top;
    }
    if (newY + cy >= workArea.bottom - distance) {
        newY = std::int64_t{workArea.bottom} - cy;
    }
    return {ToInt32(newX), ToInt32(newY)};
}

SnappedPosition SnapToCurrentWorkArea(WorkAreaSource& source, std::int32_t x, std::int32_t y,
                                      std::int32_t cx, std::int32_t cy, int dpi) {
    const std::optional<WorkArea> workArea = source.ReadWorkArea();
    if (!workArea || workArea->right <= workArea->left || workArea->bottom <= workArea->top) {
        return {x, y};
    }
    return SnapToWorkArea(*workArea, x, y, cx, cy, dpi);
}

} // namespace pulsello
