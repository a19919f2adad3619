// The names that the key language accepts between braces ("{ENTER}", "{PGDN 3}").
#pragma once

#include "keys/virtual_keys.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace pulsello {

struct KeyNameEntry {
    std::string_view name;
    VirtualKey code;
};

// Longer names are cut to this length before the lookup.
inline constexpr std::size_t MaxKeyNameLength = 20;

// Sorted by bytes compared as unsigned, a prefix before its extensions ("F1" < "F10" < "F2"):
// LookupKeyName searches it by halving.
inline constexpr std::array<KeyNameEntry, 41> KeyNameTable{{
    {"BACKSPACE", vk::kBack},
    {"BKSP", vk::kBack},
    {"BREAK", vk::kCancel},
    {"BS", vk::kBack},
    {"CAPSLOCK", vk::kCapital},
    {"CLEAR", vk::kClear},
    {"DEL", vk::kDelete},
    {"DELETE", vk::kDelete},
    {"DOWN", vk::kDown},
    {"END", vk::kEnd},
    {"ENTER", vk::kReturn},
    {"ESC", vk::kEscape},
    {"ESCAPE", vk::kEscape},
    {"F1", vk::kF1},
    {"F10", vk::kF10},
    {"F11", vk::kF11},
    {"F12", vk::kF12},
    {"F13", vk::kF13},
    {"F14", vk::kF14},
    {"F15", vk::kF15},
    {"F16", vk::kF16},
    {"F2", vk::kF2},
    {"F3", vk::kF3},
    {"F4", vk::kF4},
    {"F5", vk::kF5},
    {"F6", vk::kF6},
    {"F7", vk::kF7},
    {"F8", vk::kF8},
    {"F9", vk::kF9},
    {"HELP", vk::kHelp},
    {"HOME", vk::kHome},
    {"INS", vk::kInsert},
    {"LEFT", vk::kLeft},
    {"NUMLOCK", vk::kNumLock},
    {"PGDN", vk::kNext},
    {"PGUP", vk::kPrior},
    {"PRTSC", vk::kPrint},
    {"RIGHT", vk::kRight},
    {"SCROLLLOCK", vk::kScroll},
    {"TAB", vk::kTab},
    {"UP", vk::kUp},
}};

// Finds an exact, case-sensitive match. A miss calls report once with "Invalid Key Name" and
// gives NoKey; a hit gives the code with no modifiers.
ShiftedKey LookupKeyName(std::string_view name, const std::function<void(const char*)>& report);

} // namespace pulsello
