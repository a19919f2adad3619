// The keypad is pulled flush to the edges of the primary monitor's work area whenever a move
// or resize brings it within the snap distance of them. Every position change passes through
// here: the program's own requests and each step of a drag alike.
#pragma once

#include <cstdint>
#include <optional>

#include "common/scale.h"

namespace pulsello {

// Design pixels; it reaches the platform through Scale().
inline constexpr int kSnapDistance = 20;

// Screen pixels; right and bottom are exclusive.
struct WorkArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

struct SnappedPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const SnappedPosition&, const SnappedPosition&) = default;
};

// Where the window goes for a proposed outer rectangle (x, y, cx, cy). The size is never
// changed. The four rules run in this order, each comparison including equality:
//   left   x <= L + d        -> x = L
//   right  x + cx >= R - d   -> x = R - cx   (sees x as the left rule left it, so it wins)
//   top    y <= T + d        -> y = T
//   bottom y + cy >= B - d   -> y = B - cy   (wins over the top rule)
// d is the snap distance scaled to the keypad's DPI. The sums are formed in 64 bits so that an
// absurd proposal near the ends of the 32-bit range is still pulled onto the work area instead
// of wrapping round past it.
SnappedPosition SnapToWorkArea(const WorkArea& workArea, std::int32_t x, std::int32_t y,
                               std::int32_t cx, std::int32_t cy, int dpi = kDesignDpi);

// Reads the primary monitor's work area. Asked afresh for every position change, because the
// taskbar can move or resize at any time. nullopt when the platform cannot tell.
class WorkAreaSource {
public:
    virtual std::optional<WorkArea> ReadWorkArea() = 0;

protected:
    ~WorkAreaSource() = default;
};

// SnapToWorkArea over a freshly read work area. Without a usable one (unreadable, or empty)
// the proposal is left as it is: snapping onto a zero rectangle would push the window off
// every screen, which is worse than not snapping for one step.
SnappedPosition SnapToCurrentWorkArea(WorkAreaSource& source, std::int32_t x, std::int32_t y,
                                      std::int32_t cx, std::int32_t cy, int dpi = kDesignDpi);

} // namespace pulsello
