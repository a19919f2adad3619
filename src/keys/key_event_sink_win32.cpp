#include "keys/key_event_sink_win32.h"

#include "common/texts.h"

#include <windows.h>

namespace pulsello {

ShiftedKey ActiveKeyLayout::KeyOfChar(char c) const {
    return static_cast<ShiftedKey>(::VkKeyScanA(c));
}

std::uint32_t ActiveKeyLayout::ScanCodeOf(VirtualKey vk) const {
    return ::MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
}

void Win32KeyEventSink::SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) {
    ::keybd_event(vk, scan, flags, 0);
}

std::uint32_t Win32KeyEventSink::ScanCodeOf(VirtualKey vk) {
    return layout_.ScanCodeOf(vk);
}

ShiftedKey Win32KeyEventSink::KeyOfChar(char c) {
    return layout_.KeyOfChar(c);
}

void Win32KeyEventSink::ToggleNumLock() {
    // GetKeyState gives the toggle as this thread last saw it; the table is written back
    // whole so that every other key's state stays as read.
    const bool on = (::GetKeyState(VK_NUMLOCK) & 1) != 0;
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    state[VK_NUMLOCK] = static_cast<BYTE>(on ? (state[VK_NUMLOCK] & ~1) : (state[VK_NUMLOCK] | 1));
    ::SetKeyboardState(state);
}

void Win32KeyEventSink::PumpKeyboardMessages() {
    // 0x0100 to 0x0108, the classic keyboard range; WM_UNICHAR (0x0109) and all else stay
    // queued.
    constexpr UINT kLastKeyboardMessage = 0x0108;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_KEYDOWN, kLastKeyboardMessage, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void Win32KeyEventSink::ShowError(const char* text) {
    ::MessageBoxA(nullptr, text, texts::kSendKeysCaption, MB_OK);
}

} // namespace pulsello
