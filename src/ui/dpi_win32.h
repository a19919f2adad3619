// The DPI a window is drawn at. The per-window calls exist from Windows 10 (1607) on and are
// looked up at run time; before that, every monitor has the system's DPI.
#pragma once

#include <windows.h>

namespace pulsello {

// The primary monitor's DPI as the system gives it to a DPI-aware program.
int SystemDpi();

// The DPI of the monitor the window is on; SystemDpi where the system cannot tell per window.
int WindowDpi(HWND window);

} // namespace pulsello
