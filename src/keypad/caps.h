// The keypad's Caps key (PCapsLock): a latching button whose Down state sets the case of the
// 26 letter captions and makes character keys type with Shift held. After the window is
// created it is independent of the system's Caps Lock.
#pragma once

#include "common/ascii.h"

#include <array>
#include <cstdint>
#include <string>

namespace pulsello {

// The calling thread's keyboard state as GetKeyboardState fills it in.
using KeyboardState = std::array<std::uint8_t, 256>;

// The Tag that marks the letter keys, the only keys whose captions change case.
inline constexpr int kLetterKeyTag = 100;

// True only when the Caps Lock entry is exactly 1: toggled on and not held down at this
// moment. 0x81 (on and held) is false, like 0x80.
bool IsCapsLockOn(const KeyboardState& state);

// The form's owned components, as UpdateLetterCaptions sees them. Indices run from 0 to
// ComponentCount() - 1 in the form's own component order.
class LetterCaptionsPort {
public:
    // PCapsLock's Down state.
    virtual bool IsCapsKeyDown() const = 0;
    virtual void SetCapsKeyDown(bool down) = 0;

    virtual int ComponentCount() const = 0;
    // True for a glow button, of the glow-button class or of one derived from it.
    virtual bool IsGlowButton(int index) const = 0;
    // Tag, Caption and SetCaption are only asked of glow buttons.
    virtual int Tag(int index) const = 0;
    virtual std::string Caption(int index) const = 0;
    virtual void SetCaption(int index, const std::string& caption) = 0;

protected:
    ~LetterCaptionsPort() = default;
};

// Upper or lower case for the letter keys as the Caps key stands (AsciiUpperCase and
// AsciiLowerCase: only 'a'..'z' and 'A'..'Z' change).
void UpdateLetterCaptions(LetterCaptionsPort& keys);

// OnClick of PCapsLock, after the button has flipped its own Down state: the captions follow,
// and nothing else happens (no host activation, no sound, no key events).
void PCapsLockClick(LetterCaptionsPort& keys);

} // namespace pulsello
