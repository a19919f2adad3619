// A font as a design names it.
#pragma once

#include <string>

#include "common/colour.h"

namespace pulsello {

struct FontDesign {
    std::string name = "Tahoma";
    // Negative: the character height in design pixels (-11 is about 8 points at 96 DPI).
    int height = -11;
    Colour colour = 0;
    bool bold = false;
};

} // namespace pulsello
