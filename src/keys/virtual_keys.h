// Key values as the Windows keyboard functions know them, without <windows.h>: virtual-key
// codes, the 16-bit "shifted key" of VkKeyScanA, the flags of keybd_event and the set of keys
// that must be sent as extended keys.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace pulsello {

// A Windows virtual-key code.
using VirtualKey = std::uint8_t;

// Low byte: a virtual-key code. High byte: the modifiers that produce the character
// (kShiftStateShift, kShiftStateControl, kShiftStateAlt); other bits are ignored.
using ShiftedKey = std::uint16_t;

// VkKeyScanA's "no key for this character".
inline constexpr ShiftedKey NoKey = 0xFFFF;

inline constexpr std::uint8_t kShiftStateShift = 0x01;
inline constexpr std::uint8_t kShiftStateControl = 0x02;
inline constexpr std::uint8_t kShiftStateAlt = 0x04;

constexpr ShiftedKey MakeShiftedKey(VirtualKey vk, std::uint8_t shiftState) {
    return static_cast<ShiftedKey>((shiftState << 8) | vk);
}
constexpr VirtualKey VirtualKeyOf(ShiftedKey key) {
    return static_cast<VirtualKey>(key & 0xFF);
}
constexpr std::uint8_t ShiftStateOf(ShiftedKey key) {
    return static_cast<std::uint8_t>(key >> 8);
}

// keybd_event dwFlags.
inline constexpr std::uint32_t kKeyEventExtendedKey = 0x0001; // KEYEVENTF_EXTENDEDKEY
inline constexpr std::uint32_t kKeyEventKeyUp = 0x0002;       // KEYEVENTF_KEYUP

// The Windows virtual-key codes that the portable code names (winuser.h values).
namespace vk {
inline constexpr VirtualKey kCancel = 0x03;
inline constexpr VirtualKey kBack = 0x08;
inline constexpr VirtualKey kTab = 0x09;
inline constexpr VirtualKey kClear = 0x0C;
inline constexpr VirtualKey kReturn = 0x0D;
inline constexpr VirtualKey kShift = 0x10;
inline constexpr VirtualKey kControl = 0x11;
inline constexpr VirtualKey kMenu = 0x12; // Alt
inline constexpr VirtualKey kPause = 0x13;
inline constexpr VirtualKey kCapital = 0x14; // Caps Lock
inline constexpr VirtualKey kEscape = 0x1B;
inline constexpr VirtualKey kSpace = 0x20;
inline constexpr VirtualKey kPrior = 0x21; // Page Up
inline constexpr VirtualKey kNext = 0x22;  // Page Down
inline constexpr VirtualKey kEnd = 0x23;
inline constexpr VirtualKey kHome = 0x24;
inline constexpr VirtualKey kLeft = 0x25;
inline constexpr VirtualKey kUp = 0x26;
inline constexpr VirtualKey kRight = 0x27;
inline constexpr VirtualKey kDown = 0x28;
inline constexpr VirtualKey kSelect = 0x29;
inline constexpr VirtualKey kPrint = 0x2A;
inline constexpr VirtualKey kExecute = 0x2B;
inline constexpr VirtualKey kSnapshot = 0x2C; // Print Screen
inline constexpr VirtualKey kInsert = 0x2D;
inline constexpr VirtualKey kDelete = 0x2E;
inline constexpr VirtualKey kHelp = 0x2F;
inline constexpr VirtualKey k0 = 0x30; // '0' to '9' are 0x30 to 0x39
inline constexpr VirtualKey kA = 0x41; // 'A' to 'Z' are 0x41 to 0x5A
inline constexpr VirtualKey kLWin = 0x5B;
inline constexpr VirtualKey kRWin = 0x5C;
inline constexpr VirtualKey kApps = 0x5D;
inline constexpr VirtualKey kNumpad0 = 0x60; // to kNumpad0 + 9
inline constexpr VirtualKey kMultiply = 0x6A;
inline constexpr VirtualKey kAdd = 0x6B;
inline constexpr VirtualKey kSubtract = 0x6D;
inline constexpr VirtualKey kDecimal = 0x6E;
inline constexpr VirtualKey kDivide = 0x6F;
inline constexpr VirtualKey kF1 = 0x70; // F1 to F24 are 0x70 to 0x87
inline constexpr VirtualKey kF2 = 0x71;
inline constexpr VirtualKey kF3 = 0x72;
inline constexpr VirtualKey kF4 = 0x73;
inline constexpr VirtualKey kF5 = 0x74;
inline constexpr VirtualKey kF6 = 0x75;
inline constexpr VirtualKey kF7 = 0x76;
inline constexpr VirtualKey kF8 = 0x77;
inline constexpr VirtualKey kF9 = 0x78;
inline constexpr VirtualKey kF10 = 0x79;
inline constexpr VirtualKey kF11 = 0x7A;
inline constexpr VirtualKey kF12 = 0x7B;
inline constexpr VirtualKey kF13 = 0x7C;
inline constexpr VirtualKey kF14 = 0x7D;
inline constexpr VirtualKey kF15 = 0x7E;
inline constexpr VirtualKey kF16 = 0x7F;
inline constexpr VirtualKey kNumLock = 0x90;
inline constexpr VirtualKey kScroll = 0x91; // Scroll Lock
inline constexpr VirtualKey kLShift = 0xA0;
inline constexpr VirtualKey kRShift = 0xA1;
inline constexpr VirtualKey kLControl = 0xA2;
inline constexpr VirtualKey kRControl = 0xA3;
inline constexpr VirtualKey kLMenu = 0xA4;
inline constexpr VirtualKey kRMenu = 0xA5;
inline constexpr VirtualKey kOem1 = 0xBA;      // ";:" on the US layout
inline constexpr VirtualKey kOemPlus = 0xBB;   // "=+"
inline constexpr VirtualKey kOemComma = 0xBC;  // ",<"
inline constexpr VirtualKey kOemMinus = 0xBD;  // "-_"
inline constexpr VirtualKey kOemPeriod = 0xBE; // ".>"
inline constexpr VirtualKey kOem2 = 0xBF;      // "/?"
inline constexpr VirtualKey kOem3 = 0xC0;      // "`~"
inline constexpr VirtualKey kOem4 = 0xDB;      // "[{"
inline constexpr VirtualKey kOem5 = 0xDC;      // "\|"
inline constexpr VirtualKey kOem6 = 0xDD;      // "]}"
inline constexpr VirtualKey kOem7 = 0xDE;      // "'""
inline constexpr VirtualKey kOem102 = 0xE2;    // the extra key of 102-key keyboards
} // namespace vk

// A fixed set of virtual-key codes, one bit per code.
class VirtualKeySet {
public:
    constexpr VirtualKeySet(std::initializer_list<VirtualKey> keys) {
        for (VirtualKey key : keys)
            words_[key / 64] |= std::uint64_t{1} << (key % 64);
    }
    constexpr bool Contains(VirtualKey key) const {
        return ((words_[key / 64] >> (key % 64)) & 1) != 0;
    }

private:
    std::array<std::uint64_t, 4> words_{};
};

// Keys whose events always carry KEYEVENTF_EXTENDEDKEY: the navigation block, which shares its
// scan codes with the numeric keypad and is told apart from it only by that flag.
inline constexpr VirtualKeySet ExtendedKeySet{vk::kPrior,  vk::kNext,  vk::kEnd,   vk::kHome,
                                              vk::kLeft,   vk::kUp,    vk::kRight, vk::kDown,
                                              vk::kInsert, vk::kDelete};

} // namespace pulsello
