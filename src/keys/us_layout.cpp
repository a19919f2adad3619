#include "keys/us_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace pulsello {

namespace {

// The layout's data in the shape of a Windows keyboard layout DLL: the characters each key
// types per modifier column (0 none, 1 Shift, 2 Ctrl, 3 Shift+Ctrl), and the key at each
// scan code. The answers are then derived by the same searches VkKeyScanA and MapVirtualKeyA
// make, so that they agree with Windows also where a character has several keys.

constexpr int kNone = -1; // no character in this column
constexpr int kColumnControl = 2;
constexpr int kColumnShiftControl = 3;

struct KeyChars {
    VirtualKey vk;
    std::array<int, 4> chars;
};

// Searched in this order. The numeric keypad comes last so that digits and operators
// resolve to the main block.
constexpr KeyChars kKeyChars[] = {
    // Keys with a Ctrl column.
    {vk::kOem4, {'[', '{', 0x1B, kNone}},
    {vk::kOem6, {']', '}', 0x1D, kNone}},
    {vk::kOem5, {'\\', '|', 0x1C, kNone}},
    {vk::kOem102, {'\\', '|', 0x1C, kNone}},
    {vk::kBack, {'\b', '\b', 0x7F, kNone}},
    {vk::kEscape, {0x1B, 0x1B, 0x1B, kNone}},
    {vk::kReturn, {'\r', '\r', '\n', kNone}},
    {vk::kSpace, {' ', ' ', ' ', kNone}},
    {vk::kCancel, {0x03, 0x03, 0x03, kNone}},
    // Keys with a Shift+Ctrl column.
    {'2', {'2', '@', kNone, 0x00}},
    {'6', {'6', '^', kNone, 0x1E}},
    {vk::kOemMinus, {'-', '_', kNone, 0x1F}},
    // Keys with plain and Shift characters only.
    {vk::kOem3, {'`', '~', kNone, kNone}},
    {'1', {'1', '!', kNone, kNone}},
    {'3', {'3', '#', kNone, kNone}},
    {'4', {'4', '$', kNone, kNone}},
    {'5', {'5', '%', kNone, kNone}},
    {'7', {'7', '&', kNone, kNone}},
    {'8', {'8', '*', kNone, kNone}},
    {'9', {'9', '(', kNone, kNone}},
    {'0', {'0', ')', kNone, kNone}},
    {vk::kOemPlus, {'=', '+', kNone, kNone}},
    {'Q', {'q', 'Q', kNone, kNone}},
    {'W', {'w', 'W', kNone, kNone}},
    {'E', {'e', 'E', kNone, kNone}},
    {'R', {'r', 'R', kNone, kNone}},
    {'T', {'t', 'T', kNone, kNone}},
    {'Y', {'y', 'Y', kNone, kNone}},
    {'U', {'u', 'U', kNone, kNone}},
    {'I', {'i', 'I', kNone, kNone}},
    {'O', {'o', 'O', kNone, kNone}},
    {'P', {'p', 'P', kNone, kNone}},
    {'A', {'a', 'A', kNone, kNone}},
    {'S', {'s', 'S', kNone, kNone}},
    {'D', {'d', 'D', kNone, kNone}},
    {'F', {'f', 'F', kNone, kNone}},
    {'G', {'g', 'G', kNone, kNone}},
    {'H', {'h', 'H', kNone, kNone}},
    {'J', {'j', 'J', kNone, kNone}},
    {'K', {'k', 'K', kNone, kNone}},
    {'L', {'l', 'L', kNone, kNone}},
    {vk::kOem1, {';', ':', kNone, kNone}},
    {vk::kOem7, {'\'', '"', kNone, kNone}},
    {'Z', {'z', 'Z', kNone, kNone}},
    {'X', {'x', 'X', kNone, kNone}},
    {'C', {'c', 'C', kNone, kNone}},
    {'V', {'v', 'V', kNone, kNone}},
    {'B', {'b', 'B', kNone, kNone}},
    {'N', {'n', 'N', kNone, kNone}},
    {'M', {'m', 'M', kNone, kNone}},
    {vk::kOemComma, {',', '<', kNone, kNone}},
    {vk::kOemPeriod, {'.', '>', kNone, kNone}},
    {vk::kOem2, {'/', '?', kNone, kNone}},
    {vk::kDecimal, {'.', '.', kNone, kNone}},
    {vk::kTab, {'\t', '\t', kNone, kNone}},
    {vk::kAdd, {'+', '+', kNone, kNone}},
    {vk::kDivide, {'/', '/', kNone, kNone}},
    {vk::kMultiply, {'*', '*', kNone, kNone}},
    {vk::kSubtract, {'-', '-', kNone, kNone}},
    // The numeric keypad with Num Lock on.
    {vk::kNumpad0 + 0, {'0', kNone, kNone, kNone}},
    {vk::kNumpad0 + 1, {'1', kNone, kNone, kNone}},
    {vk::kNumpad0 + 2, {'2', kNone, kNone, kNone}},
    {vk::kNumpad0 + 3, {'3', kNone, kNone, kNone}},
    {vk::kNumpad0 + 4, {'4', kNone, kNone, kNone}},
    {vk::kNumpad0 + 5, {'5', kNone, kNone, kNone}},
    {vk::kNumpad0 + 6, {'6', kNone, kNone, kNone}},
    {vk::kNumpad0 + 7, {'7', kNone, kNone, kNone}},
    {vk::kNumpad0 + 8, {'8', kNone, kNone, kNone}},
    {vk::kNumpad0 + 9, {'9', kNone, kNone, kNone}},
};

constexpr std::uint8_t kColumnShiftState[4] = {0, kShiftStateShift, kShiftStateControl,
                                               kShiftStateShift | kShiftStateControl};

// VkKeyScanA: the first match in a column without Ctrl wins; a Ctrl match, then a
// Shift+Ctrl match, serves only when there is none; a control character without any key
// is typed as Ctrl with the letter 0x40 above it (Ctrl+A for 0x01).
constexpr ShiftedKey ScanForChar(int c) {
    ShiftedKey control = 0;
    ShiftedKey shiftControl = 0;
    for (const KeyChars& key : kKeyChars) {
        for (std::size_t column = 0; column < key.chars.size(); ++column) {
            if (key.chars[column] != c)
                continue;
            const ShiftedKey found = MakeShiftedKey(key.vk, kColumnShiftState[column]);
            if (column == kColumnControl) {
                if (control == 0)
                    control = found;
            } else if (column == kColumnShiftControl) {
                if (shiftControl == 0)
                    shiftControl = found;
            } else {
                return found;
            }
        }
    }
    if (control != 0)
        return control;
    if (shiftControl != 0)
        return shiftControl;
    if (c < 0x20)
        return MakeShiftedKey(static_cast<VirtualKey>(c + 0x40), kShiftStateControl);
    return NoKey;
}

constexpr std::array<ShiftedKey, 256> MakeCharTable() {
    std::array<ShiftedKey, 256> table{};
    for (int c = 0; c < 256; ++c) {
        // 0x80 to 0xFF are not ASCII in any ANSI code page, and this layout types ASCII only.
        table[static_cast<std::size_t>(c)] = c < 0x80 ? ScanForChar(c) : NoKey;
    }
    return table;
}

constexpr auto kCharTable = MakeCharTable();

// The key at each scan code without the E0 prefix, 0x00 to 0x7F.
constexpr VirtualKey kKeyAtScanCode[] = {
    0,                                                                    // 00
    vk::kEscape,                                                          // 01
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',                     // 02-0B
    vk::kOemMinus, vk::kOemPlus, vk::kBack, vk::kTab,                     // 0C-0F
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',                     // 10-19
    vk::kOem4, vk::kOem6, vk::kReturn, vk::kLControl,                     // 1A-1D
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L',                          // 1E-26
    vk::kOem1, vk::kOem7, vk::kOem3, vk::kLShift, vk::kOem5,              // 27-2B
    'Z', 'X', 'C', 'V', 'B', 'N', 'M',                                    // 2C-32
    vk::kOemComma, vk::kOemPeriod, vk::kOem2, vk::kRShift, vk::kMultiply, // 33-37
    vk::kLMenu, vk::kSpace, vk::kCapital,                                 // 38-3A
    vk::kF1, vk::kF2, vk::kF3, vk::kF4, vk::kF5,                          // 3B-3F
    vk::kF6, vk::kF7, vk::kF8, vk::kF9, vk::kF10,                         // 40-44
    vk::kNumLock, vk::kScroll,                                            // 45-46
    // The keypad answers as the navigation keys it doubles as with Num Lock off.
    vk::kHome, vk::kUp, vk::kPrior, vk::kSubtract,            // 47-4A
    vk::kLeft, vk::kClear, vk::kRight, vk::kAdd,              // 4B-4E
    vk::kEnd, vk::kDown, vk::kNext, vk::kInsert, vk::kDelete, // 4F-53
    vk::kSnapshot, 0, vk::kOem102, vk::kF11, vk::kF12,        // 54-58
    vk::kClear, 0xEE, 0xF1, 0xEA, 0xF9, 0xF5, 0xF3,           // 59-5F
    0, 0, 0xFB, vk::kHelp,                                    // 60-63
    vk::kF13, vk::kF14, vk::kF15, vk::kF16,                   // 64-67
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86,                 // 68-6E: F17-F23
    0xED, 0, 0xE9, 0, 0xC1, 0, 0, 0x87,                       // 6F-76
    0, 0, 0, 0, 0xEB, vk::kTab, 0, 0xC2, 0xEC,                // 77-7F
};
static_assert(std::size(kKeyAtScanCode) == 0x80);

struct ExtendedScanCode {
    std::uint8_t scan;
    VirtualKey vk;
};

// Keys reached only with the E0 prefix; MAPVK_VK_TO_VSC answers with the byte after it.
constexpr ExtendedScanCode kE0Keys[] = {
    {0x10, 0xB1},          {0x19, 0xB0},       {0x1C, vk::kReturn}, {0x1D, vk::kRControl},
    {0x20, 0xAD},          {0x21, 0xB7},       {0x22, 0xB3},        {0x24, 0xB2},
    {0x2E, 0xAE},          {0x30, 0xAF},       {0x32, 0xAC},        {0x35, vk::kDivide},
    {0x37, vk::kSnapshot}, {0x38, vk::kRMenu}, {0x46, vk::kCancel}, {0x47, vk::kHome},
    {0x48, vk::kUp},       {0x49, vk::kPrior}, {0x4B, vk::kLeft},   {0x4D, vk::kRight},
    {0x4F, vk::kEnd},      {0x50, vk::kDown},  {0x51, vk::kNext},   {0x52, vk::kInsert},
    {0x53, vk::kDelete},   {0x5B, vk::kLWin},  {0x5C, vk::kRWin},   {0x5D, vk::kApps},
    {0x5F, 0x5F},          {0x65, 0xAA},       {0x66, 0xAB},        {0x67, 0xA8},
    {0x68, 0xA9},          {0x69, 0xA7},       {0x6A, 0xA6},        {0x6B, 0xB6},
    {0x6C, 0xB4},          {0x6D, 0xB5},
};

// The keypad keys that exist only with Num Lock on, at the scan codes of their keys.
constexpr ExtendedScanCode kNumLockKeys[] = {
    {0x47, vk::kNumpad0 + 7}, {0x48, vk::kNumpad0 + 8}, {0x49, vk::kNumpad0 + 9},
    {0x4B, vk::kNumpad0 + 4}, {0x4C, vk::kNumpad0 + 5}, {0x4D, vk::kNumpad0 + 6},
    {0x4F, vk::kNumpad0 + 1}, {0x50, vk::kNumpad0 + 2}, {0x51, vk::kNumpad0 + 3},
    {0x52, vk::kNumpad0 + 0}, {0x53, vk::kDecimal},
};

constexpr std::uint8_t ScanCodeForKey(VirtualKey key) {
    // Shift, Ctrl and Alt answer with their left-hand keys.
    if (key == vk::kShift)
        key = vk::kLShift;
    else if (key == vk::kControl)
        key = vk::kLControl;
    else if (key == vk::kMenu)
        key = vk::kLMenu;
    if (key == 0)
        return 0;
    for (std::size_t scan = 0; scan < std::size(kKeyAtScanCode); ++scan) {
        if (kKeyAtScanCode[scan] == key)
            return static_cast<std::uint8_t>(scan);
    }
    for (const ExtendedScanCode& entry : kE0Keys) {
        if (entry.vk == key)
            return entry.scan;
    }
    for (const ExtendedScanCode& entry : kNumLockKeys) {
        if (entry.vk == key)
            return entry.scan;
    }
    return 0;
}

constexpr std::array<std::uint8_t, 256> MakeScanTable() {
    std::array<std::uint8_t, 256> table{};
    for (int key = 0; key < 256; ++key)
        table[static_cast<std::size_t>(key)] = ScanCodeForKey(static_cast<VirtualKey>(key));
    return table;
}

constexpr auto kScanTable = MakeScanTable();

} // namespace

ShiftedKey UsLayout::KeyOfChar(char c) const {
    return kCharTable[static_cast<unsigned char>(c)];
}

std::uint32_t UsLayout::ScanCodeOf(VirtualKey vk) const {
    return kScanTable[vk];
}

const UsLayout& UsLayout::Instance() {
    static const UsLayout layout;
    return layout;
}

} // namespace pulsello
