/*
 * Reads the primary monitor's work area from the system, falling back to the whole screen's size,
 * and moves a WINDOWPOS's x and y in place. The one-argument SnapWindowPos builds a fresh
 * Win32WorkArea on each call.
 */
#include "keypad/snapping_win32.h"

namespace pulsello {

std::optional<WorkArea> Win32WorkArea::ReadWorkArea() {
    RECT rect{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0)) {
        return WorkArea{rect.left, rect.top, rect.right, rect.bottom};
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return WorkArea{0, 0, width, height};
}

void SnapWindowPos(WINDOWPOS& pos, WorkAreaSource& workArea) {
    const SnappedPosition at = SnapToWorkArea(workArea, pos.x, pos.y, pos.cx, pos.cy);
    pos.x = at.x;
    pos.y = at.y;
}

void SnapWindowPos(WINDOWPOS& pos) {
    Win32WorkArea workArea;
    SnapWindowPos(pos, workArea);
}

} // namespace pulsello
