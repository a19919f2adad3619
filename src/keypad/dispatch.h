// What a tap on a typing key does (PQ1Click): bring the host forward, click, and type the
// key's sequence into it. The decisions live here; TapPort is everything the tap asks of the
// outside world, in the order it asks.
#pragma once

#include <functional>
#include <string>

namespace pulsello {

// Design milliseconds of each of the two pauses of a tap.
inline constexpr int kTapPauseMilliseconds = 50;

class TapPort {
public:
    // The host link's activation (ActivateWindowByTitle); false when no such window was found.
    virtual bool ActivateHost(const std::string& title) = 0;
    // The framework's plain modal message box (ShowMessage); returns when the user closes it.
    virtual void ShowNotice(const std::string& text) = 0;
    // Starts the named WAVE resource of the executable and returns at once.
    virtual void PlayClickSound(const std::string& name) = 0;
    virtual void Pause(int milliseconds) = 0;
    // Handles every window message pending for the GUI thread. Another tap may run in full
    // in here, the Caps key's included.
    virtual void ProcessMessages() = 0;
    // PCapsLock's Down state as it is now.
    virtual bool IsCapsKeyDown() = 0;
    // The key-sequence interpreter (SendKeySequence); the sequence has been typed when it
    // returns.
    virtual void TypeSequence(const std::string& sequence, bool processKeyMessages) = 0;

protected:
    ~TapPort() = default;
};

// The common OnClick handler of every typing key. Command captions ("cancella", "invio",
// "esc", "campo precedente", "campo successivo") compare exactly and case-sensitively, in that
// order, and send their fixed sequence with BEEP1; any other caption types itself with BEEP2,
// wrapped in "(+" ... ")" while the Caps key is down so that Shift is held for every
// character. readCaption reads the tapped key's caption;
// it is called once, before the first pause, so a Caps tap handled during the pause changes
// the Shift wrapping of this tap but not the caption it types. The handler keeps no state, so
// a second tap may run in full inside the first.
void PQ1Click(TapPort& port, const std::function<std::string()>& readCaption);

} // namespace pulsello
