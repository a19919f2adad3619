// The keypad logic's ports on the live form: what a tap, the Caps key and the window
// behaviour ask of the outside world, answered by the form's own keys and window and by the
// real platform calls.
#pragma once

#include <windows.h>

#include <string>

#include "keypad/caps.h"
#include "keypad/dispatch.h"
#include "keypad/keypad_window.h"
#include "ui/form_win32.h"
#include "ui/glow_button_win32.h"

namespace pulsello {

// The components a form owns, in its own order; the Caps key is the given latching button.
class FormLetterCaptions final : public LetterCaptionsPort {
public:
    FormLetterCaptions(const Form& form, GlowButton& capsKey) : form_(form), capsKey_(capsKey) {}

    bool IsCapsKeyDown() const override;
    void SetCapsKeyDown(bool down) override;
    int ComponentCount() const override;
    bool IsGlowButton(int index) const override;
    int Tag(int index) const override;
    std::string Caption(int index) const override;
    void SetCaption(int index, const std::string& caption) override;

private:
    GlowButton& Button(int index) const;

    const Form& form_;
    GlowButton& capsKey_;
};

// The form's top-level window, and the key whose tooltip tells what PMinMax will do.
class FormWindowPort final : public KeypadWindowPort {
public:
    FormWindowPort(const Form& form, GlowButton& minMaxKey) : form_(form), minMaxKey_(minMaxKey) {}

    WindowBounds OuterBounds() const override;
    void RequestBounds(const WindowBounds& bounds) override;
    std::int32_t ScreenWidth() const override;
    KeyboardState ReadKeyboardState() const override;
    void SetMinMaxHint(const std::string& hint) override;
    void ReleaseCapture() override;
    void DeliverSysCommand(std::uint32_t command) override;

private:
    const Form& form_;
    GlowButton& minMaxKey_;
};

// A tap on the real system: the host link, the plain message box, the click sounds, the
// application's message processing and real keyboard input.
class FormTapPort final : public TapPort {
public:
    explicit FormTapPort(GlowButton& capsKey) : capsKey_(capsKey) {}

    bool ActivateWindowByTitle(const std::string& title) override;
    void ShowMessage(const std::string& text) override;
    void PlayClickSound(const std::string& name) override;
    void Sleep(int milliseconds) override;
    void ProcessMessages() override;
    bool IsCapsKeyDown() override;
    void SendKeySequence(const std::string& sequence, bool processKeyMessages) override;

private:
    GlowButton& capsKey_;
};

} // namespace pulsello
