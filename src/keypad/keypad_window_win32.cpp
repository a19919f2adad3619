/*
 * Thin HWND wrappers that implementations of KeypadWindowPort call for bounds, moves, system
 * commands and screen width.
 */
#include "keypad/keypad_window_win32.h"

namespace pulsello {

WindowBounds ReadOuterBounds(HWND window) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) {
        return {};
    }
    // Converts the right and bottom edges to a size; for example, left 100 and right 150 give
    // width 50.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void RequestOuterBounds(HWND window, const WindowBounds& bounds) {
    SetWindowPos(window, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void DeliverSysCommandTo(HWND window, std::uint32_t command) {
    SendMessageA(window, WM_SYSCOMMAND, command, 0);
}

std::int32_t ReadScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

} // namespace pulsello
