// The look of a glow button, as data: one set of colours for each state it can be drawn in.
#pragma once

#include "common/colour.h"

namespace pulsello {

// A face is an upper part with a vertical gradient over a lower "mirror" part with its own
// vertical gradient, inside a border.
struct GlowStateColours {
    Colour upperFrom;
    Colour upperTo;
    Colour mirrorFrom;
    Colour mirrorTo;
    Colour border;
};

enum class GlowState {
    Normal,
    Hot,     // the pointer is over the key
    Pressed, // held down with the pointer inside
    Down,    // a latching key that is latched down
};

struct GlowAppearance {
    GlowStateColours normal;
    GlowStateColours hot;
    GlowStateColours pressed;
    GlowStateColours down;

    constexpr const GlowStateColours& For(GlowState state) const {
        switch (state) {
        case GlowState::Hot:
            return hot;
        case GlowState::Pressed:
            return pressed;
        case GlowState::Down:
            return down;
        case GlowState::Normal:
            break;
        }
        return normal;
    }
};

} // namespace pulsello
