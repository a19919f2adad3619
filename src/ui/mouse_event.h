// What a mouse-down event tells its handler, in the framework's terms.
#pragma once

namespace pulsello {

enum class MouseButton { Left, Right, Middle };

// The keys and buttons held while the event happened; a bit set.
enum ShiftState : unsigned {
    kShiftNone = 0,
    kShiftShift = 1u << 0,
    kShiftAlt = 1u << 1,
    kShiftCtrl = 1u << 2,
    kShiftLeft = 1u << 3,
    kShiftRight = 1u << 4,
    kShiftMiddle = 1u << 5,
    kShiftDouble = 1u << 6,
};

} // namespace pulsello
