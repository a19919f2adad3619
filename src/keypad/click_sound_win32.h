#pragma once

#include <string>

namespace pulsello {

// Starts the named WAVE resource of the executable and returns at once; a sound still playing
// is cut off. Whether it plays is not checked: a missing click must not stop a tap.
void PlayClickSound(const std::string& name);

} // namespace pulsello
