/*
 * Keeps the letter keys' captions in step with the Caps key's Down state, and tests one
 * keyboard-state entry for Caps Lock.
 */
#include "keypad/caps.h"

#include "common/ascii.h"
#include "keys/virtual_keys.h"

#include <utility>

namespace pulsello {

bool IsCapsLockOn(const KeyboardState& state) {
    return state[vk::kCapital] == 1;
}

void UpdateLetterCaptions(LetterCaptionsPort& keys) {
    const bool upper = keys.IsCapsKeyDown();
    const int count = keys.ComponentCount();
    for (int index = 0; index < count; ++index) {
        // Only glow buttons tagged as letter keys change. Tag is asked only after IsGlowButton has
        // passed, as the port requires.
        if (!keys.IsGlowButton(index) || keys.Tag(index) != kLetterKeyTag) {
            continue;
        }
        std::string caption = keys.Caption(index);
        keys.SetCaption(index, upper ? AsciiUpperCase(std::move(caption))
                                     : AsciiLowerCase(std::move(caption)));
    }
}

void PCapsLockClick(LetterCaptionsPort& keys) {
    UpdateLetterCaptions(keys);
}

} // namespace pulsello
