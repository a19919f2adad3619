// The pieces of KeypadWindowPort that need nothing but the window handle, for the form's own
// implementation of the port.
#pragma once

#include "keypad/keypad_window.h"

#include <windows.h>

#include <cstdint>

namespace pulsello {

// GetWindowRect: the outer rectangle in screen pixels; all zero if the handle is not a window.
WindowBounds ReadOuterBounds(HWND window);

// One SetWindowPos request with SWP_NOZORDER | SWP_NOACTIVATE; it passes WM_WINDOWPOSCHANGING,
// and so the snapping, before it takes effect.
void RequestOuterBounds(HWND window, const WindowBounds& bounds);

// WM_SYSCOMMAND sent, not posted: on the window's own thread it runs the window procedure at
// once, and for the drag command returns only when the move loop has ended.
void DeliverSysCommandTo(HWND window, std::uint32_t command);

// GetSystemMetrics(SM_CXSCREEN): the primary screen's width in pixels.
std::int32_t ReadScreenWidth();

} // namespace pulsello
