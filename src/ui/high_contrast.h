// The keys' look when Windows runs in high contrast: the user's system colours instead of the
// designed gradients, so that what the user chose for legibility is what the keypad shows.
#pragma once

#include <optional>

#include "common/colour.h"
#include "ui/glow_appearance.h"

namespace pulsello {

// The system colours a high-contrast scheme sets (COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW,
// COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT).
struct SystemColours {
    Colour buttonFace;
    Colour buttonText;
    Colour window;
    Colour windowText;
    Colour highlight;
    Colour highlightText;

    friend bool operator==(const SystemColours&, const SystemColours&) = default;
};

// Whether high contrast is on now, and with which colours.
class ContrastSource {
public:
    // nullopt while high contrast is off.
    virtual std::optional<SystemColours> ReadHighContrast() = 0;

protected:
    ~ContrastSource() = default;
};

// A key in high contrast: flat faces framed in the text colour; the pressed and the latched
// key in the highlight colours, as the system draws a selected item.
struct ContrastLook {
    GlowAppearance faces;
    Colour text;
    Colour highlightText;
    // Behind an icon: the designed face's white, which the coloured icons were drawn for, so
    // that a red or green icon stays visible on a black or a coloured face.
    Colour iconPlate;

    constexpr Colour TextFor(GlowState state) const {
        return state == GlowState::Pressed || state == GlowState::Down ? highlightText : text;
    }
};

constexpr ContrastLook KeyContrastLook(const SystemColours& c) {
    const GlowStateColours normal{c.buttonFace, c.buttonFace, c.buttonFace, c.buttonFace,
                                  c.buttonText};
    // Hot keeps the face and shows the pointer in the frame.
    const GlowStateColours hot{c.buttonFace, c.buttonFace, c.buttonFace, c.buttonFace, c.highlight};
    const GlowStateColours selected{c.highlight, c.highlight, c.highlight, c.highlight,
                                    c.buttonText};
    return ContrastLook{
        {normal, hot, selected, selected}, c.buttonText, c.highlightText, Rgb(255, 255, 255)};
}

} // namespace pulsello
