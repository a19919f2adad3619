/*
 * Matches Esc alone; the mask ignores mouse-button bits in the shift state.
 */
#include "ui/dialog_key.h"

namespace pulsello {

bool IsCancelKey(unsigned virtualKey, unsigned shift) {
    return virtualKey == vk::kEscape && (shift & (kShiftShift | kShiftCtrl | kShiftAlt)) == 0;
}

} // namespace pulsello
