// The keypad's one Win32 side: what a tap, the Caps key, the window behaviour, the snapping
// and the position file ask of the outside world, answered by the form's own keys and window
// and by the real platform calls. The form builds its ports on itself; the platform services
// below are made once by the program's entry point and handed to the form.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "host/window_system.h"
#include "host/window_system_win32.h"
#include "keypad/caps.h"
#include "keypad/dispatch.h"
#include "keypad/keypad_window.h"
#include "keypad/position_file.h"
#include "keypad/snapping.h"
#include "keys/key_event_sink.h"
#include "keys/key_event_sink_win32.h"
#include "ui/form_win32.h"
#include "ui/glow_button_win32.h"
#include "ui/high_contrast.h"

namespace pulsello {

// SystemParametersInfoA(SPI_GETWORKAREA). Should the query fail, the whole primary screen
// stands in for the work area, so the keypad still cannot leave it; when even the screen's
// size is unknown there is nothing to snap to.
class Win32WorkArea final : public WorkAreaSource {
public:
    std::optional<WorkArea> ReadWorkArea() override;
};

// Profile files through WritePrivateProfileStringA, one writer per Open.
class Win32ProfileService final : public ProfileService {
public:
    std::unique_ptr<ProfileWriter> Open(const std::string& path) override;
};

// SystemParametersInfoA(SPI_GETHIGHCONTRAST) and, while it is on, the scheme's GetSysColor
// colours.
class Win32HighContrast final : public ContrastSource {
public:
    std::optional<SystemColours> ReadHighContrast() override;
};

// What the keypad needs beyond its own form: the host link, real keyboard input, the work
// area it snaps to, the profile files it writes and the system's contrast setting.
struct KeypadServices {
    WindowSystem& windows;
    KeyEventSink& keys;
    WorkAreaSource& workArea;
    ProfileService& profiles;
    ContrastSource& contrast;
};

// The real platform's services, owned together.
struct Win32KeypadPlatform {
    Win32WindowSystem windows;
    Win32KeyEventSink keys;
    Win32WorkArea workArea;
    Win32ProfileService profiles;
    Win32HighContrast contrast;

    KeypadServices Services() { return {windows, keys, workArea, profiles, contrast}; }
};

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
    int Dpi() const override { return form_.Dpi(); }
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
    FormTapPort(FormHost& application, const KeypadServices& services, GlowButton& capsKey)
        : application_(application), services_(services), capsKey_(capsKey) {}

    bool ActivateHost(const std::string& title) override;
    void ShowNotice(const std::string& text) override;
    void PlayClickSound(const std::string& name) override;
    void Pause(int milliseconds) override;
    void ProcessMessages() override;
    bool IsCapsKeyDown() override;
    void TypeSequence(const std::string& sequence, bool processKeyMessages) override;

private:
    FormHost& application_;
    KeypadServices services_;
    GlowButton& capsKey_;
};

} // namespace pulsello
