// Bringing the host's main window to the foreground before keys are typed into it.
#pragma once

#include "host/window_system.h"

namespace pulsello {

// The window the last call of ActivateWindowByTitle found, 0 for none. Every call rewrites it
// first, so a window found earlier never survives into a later call. Single-threaded use only.
extern WindowHandle FoundWindow;

// Size of the title buffer of MatchTitlePrefix and the count the platform may fill: at most
// 259 characters of a window's title and its terminator take part in the comparison.
inline constexpr int kWindowTitleBufferSize = 261;
inline constexpr int kWindowTitleMaxCount = 260;

// Finds the top-level window whose whole title matches `title` or, failing that, the first
// in enumeration order whose title begins with it (ASCII letters compared without regard to
// case), then sends it SC_HOTKEY and SC_RESTORE and makes it the foreground window. When that
// window is disabled, the enabled window of its application that was active last (its modal
// window) is then made the foreground window, so that it receives the keys.
// `title` is zero-terminated and must not be null. Returns false when no window matched or a
// pulsello::Error was raised on the way; any other exception passes through. True does not
// mean the platform granted the foreground change.
bool ActivateWindowByTitle(WindowSystem& windows, const char* title);

// The enumeration callback: returns nonzero to go on (no match) and zero to stop, after
// storing `window` in FoundWindow. `title` is the search title passed to the enumeration.
int MatchTitlePrefix(WindowSystem& windows, WindowHandle window, const char* title);

} // namespace pulsello
