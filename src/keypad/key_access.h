// What assistive technology is told about the keypad's keys: each key's name, role and state,
// and the order in which the keypad lists them. Decided over the layout table, so the Win32
// side only answers with it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keypad/layout.h"

namespace pulsello {

enum class KeyRole {
    PushButton,
    // A key that latches: clients show it as a toggle, checked while it is down.
    CheckButton,
};

// A rectangle in any one coordinate system, right and bottom exclusive.
struct KeyArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// How a key stands at the moment it is asked about.
struct KeyNow {
    std::string_view caption; // as the key holds it now (the letters follow the Caps key)
    bool down = false;        // a latching key's Down state
    bool collapsed = false;   // the keypad's FCollapsed
    // The key's place and the window's client area, in the same pixels.
    KeyArea bounds;
    KeyArea visible;
};

struct KeyAccess {
    std::string name;
    KeyRole role = KeyRole::PushButton;
    bool checked = false;
    // Outside the window's client area: beyond the 50-pixel column or hidden by a collapse.
    bool offscreen = false;
    std::string defaultAction;
};

KeyAccess DescribeKey(const KeyLayout& row, const KeyNow& now);

// Indexes into `keys`, top to bottom and, within a row of equal tops, left to right.
std::vector<std::size_t> KeysInVisualOrder(std::span<const KeyLayout> keys);

} // namespace pulsello
