#pragma once

#include "keypad/caps.h"

namespace pulsello {

// The calling thread's keyboard state; all zero (every key up and untoggled) when the
// platform cannot give it.
KeyboardState ReadThreadKeyboardState();

} // namespace pulsello
