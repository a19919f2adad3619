/*
 * Fills a KeyboardState from GetKeyboardState, and zeroes it when that call fails.
 */
#include "keypad/keyboard_state_win32.h"

#include <windows.h>

namespace pulsello {

KeyboardState ReadThreadKeyboardState() {
    KeyboardState state{};
    if (!GetKeyboardState(state.data())) {
        state.fill(0);
    }
    return state;
}

} // namespace pulsello
