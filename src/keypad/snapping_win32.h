// Snapping on a live window: the work area of the primary monitor, and the
// WM_WINDOWPOSCHANGING record that every move and resize passes through.
#pragma once

#include "keypad/snapping.h"

#include <windows.h>

namespace pulsello {

// SystemParametersInfoA(SPI_GETWORKAREA). Should the query fail, the whole primary screen
// stands in for the work area, so the keypad still cannot leave it; when even the screen's
// size is unknown there is nothing to snap to.
class Win32WorkArea : public WorkAreaSource {
public:
    std::optional<WorkArea> ReadWorkArea() override;
};

// The body of the form's WM_WINDOWPOSCHANGING handler: reads the work area afresh and moves
// the proposed x and y; cx, cy and the flags are left alone. The caller then hands the message
// on to its default handling.
void SnapWindowPos(WINDOWPOS& pos, WorkAreaSource& workArea);
void SnapWindowPos(WINDOWPOS& pos);

} // namespace pulsello
