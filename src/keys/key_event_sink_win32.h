// The keyboard functions of Windows behind KeyEventSink and KeyboardLayout.
#pragma once

#include "keys/key_event_sink.h"

namespace pulsello {

// VkKeyScanA and MapVirtualKeyA for the layout active on the calling thread.
class ActiveKeyLayout final : public KeyboardLayout {
public:
    ShiftedKey KeyOfChar(char c) const override;
    std::uint32_t ScanCodeOf(VirtualKey vk) const override;
};

// Sends real input: keybd_event into the system's input stream, the Num Lock toggle into the
// calling thread's keyboard state, and MessageBoxA for errors.
class Win32KeyEventSink final : public KeyEventSink {
public:
    void SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) override;
    std::uint32_t ScanCodeOf(VirtualKey vk) override;
    ShiftedKey KeyOfChar(char c) override;
    void ToggleNumLock() override;
    void PumpKeyboardMessages() override;
    void ShowError(const char* text) override;

private:
    ActiveKeyLayout layout_;
};

} // namespace pulsello
