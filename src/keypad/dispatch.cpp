/*
 * Decides what a typing-key tap sends. A command caption maps to its fixed sequence through a
 * table searched in order, and any other caption types itself, wrapped for Shift when the Caps key
 * is down. Every tap that finds the host calls TapPort in a fixed order: activate, click sound,
 * pause, type, pause.
 */
#include "keypad/dispatch.h"

#include "common/texts.h"

namespace pulsello {
namespace {

struct CommandKey {
    const char* caption;
    const char* sequence;
};

// Compared in this order; the first equal caption wins.
constexpr CommandKey kCommandKeys[] = {
    {texts::kCancellaCaption, texts::kCancellaSequence},
    {texts::kInvioCaption, texts::kInvioSequence},
    {texts::kEscCaption, texts::kEscSequence},
    {texts::kCampoPrecedenteCaption, texts::kCampoPrecedenteSequence},
    {texts::kCampoSuccessivoCaption, texts::kCampoSuccessivoSequence},
};

const CommandKey* FindCommandKey(const std::string& caption) {
    for (const CommandKey& key : kCommandKeys) {
        if (caption == key.caption) {
            return &key;
        }
    }
    return nullptr;
}

void PauseAndProcessMessages(TapPort& port) {
    port.Pause(kTapPauseMilliseconds);
    port.ProcessMessages();
}

} // namespace

void PQ1Click(TapPort& port, const std::function<std::string()>& readCaption) {
    // When no host window is found, the tap only shows a notice: no caption read, no sound and no
    // typing.
    if (!port.ActivateHost(texts::kHostWindowTitle)) {
        port.ShowNotice(texts::kHostNotRunning);
        return;
    }
    const std::string caption = readCaption();
    const CommandKey* command = FindCommandKey(caption);
    port.PlayClickSound(command ? texts::kClickSoundCommand : texts::kClickSoundCharacter);
    PauseAndProcessMessages(port);
    std::string sequence;
    if (command) {
        sequence = command->sequence;
    } else if (port.IsCapsKeyDown()) { // read only now: a Caps tap in the pause counts
        // With the Caps key down, the caption "a" becomes "(+a)".
        sequence = "(+" + caption + ")";
    } else {
        sequence = caption;
    }
    port.TypeSequence(sequence, true);
    PauseAndProcessMessages(port);
}

} // namespace pulsello
