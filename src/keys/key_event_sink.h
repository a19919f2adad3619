// What the key-sequence interpreter asks of the platform. The Windows build answers with the
// real keyboard functions (key_event_sink_win32.h); tests, tools and benchmarks record or
// count the calls instead (recording_key_sink.h).
#pragma once

#include "keys/virtual_keys.h"

#include <cstdint>

namespace pulsello {

// The two questions the interpreter asks about the keyboard layout.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // VkKeyScanA(c): the key and modifiers that type the character, or NoKey.
    virtual ShiftedKey KeyOfChar(char c) const = 0;
    // MapVirtualKeyA(vk, MAPVK_VK_TO_VSC): the key's scan code in the low byte, 0 if none.
    virtual std::uint32_t ScanCodeOf(VirtualKey vk) const = 0;
};

class KeyEventSink {
public:
    virtual ~KeyEventSink() = default;

    // keybd_event(vk, scan, flags, 0); flags combine kKeyEventExtendedKey and kKeyEventKeyUp.
    virtual void SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) = 0;
    // As KeyboardLayout::ScanCodeOf, for the layout active on the calling thread.
    virtual std::uint32_t ScanCodeOf(VirtualKey vk) = 0;
    // As KeyboardLayout::KeyOfChar, for the layout active on the calling thread.
    virtual ShiftedKey KeyOfChar(char c) = 0;
    // Flips the Num Lock toggle bit in the calling thread's keyboard state; no key event.
    virtual void ToggleNumLock() = 0;
    // Handles every queued keyboard message (0x0100 to 0x0108) of the calling thread.
    virtual void PumpKeyboardMessages() = 0;
    // A modal box with the caption "SendKeys"; returns when it is dismissed.
    virtual void ShowError(const char* text) = 0;
};

} // namespace pulsello
