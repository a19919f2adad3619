// The key presses the message loop turns into a click on a button of the form they are meant
// for, before the focused window sees them.
#pragma once

#include <cstdint>

#include "keys/virtual_keys.h"
#include "ui/mouse_event.h"

namespace pulsello {

// The Cancel key: Esc with none of Shift, Ctrl and Alt held (kShiftShift, kShiftCtrl and
// kShiftAlt of the ShiftState bit set; mouse-button bits do not matter). It clicks the form's
// Cancel button. With a modifier Esc is an ordinary key press (Alt+Esc switches windows).
bool IsCancelKey(unsigned virtualKey, unsigned shift);

} // namespace pulsello
