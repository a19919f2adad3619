// The US-English keyboard layout (00000409) as VkKeyScanA and MapVirtualKeyA answer for it,
// so that key sequences can be traced and tested off Windows with the events Windows would
// send.
#pragma once

#include "keys/key_event_sink.h"

namespace pulsello {

class UsLayout final : public KeyboardLayout {
public:
    // Every byte: printable ASCII, the control characters (the layout's own keys such as
    // Backspace, Tab, Enter and Esc first, Ctrl+key for the rest, as VkKeyScanA prefers) and
    // NoKey for 0x80 to 0xFF, which the layout cannot type.
    ShiftedKey KeyOfChar(char c) const override;
    // MAPVK_VK_TO_VSC: Shift, Ctrl and Alt give their left-hand keys; the navigation keys give
    // the scan code they share with the numeric keypad; 0 for keys the layout lacks (such as
    // VK_PRINT).
    std::uint32_t ScanCodeOf(VirtualKey vk) const override;

    static const UsLayout& Instance();
};

} // namespace pulsello
