/*
 * Records each KeyEventSink call as a KeyCall appended to calls_, in call order, and sends
 * nothing. The static KeyCall factories set only the fields their kind uses, leaving the rest at
 * their defaults, so the defaulted == compares recordings field by field. Layout questions are
 * recorded first and then answered by the layout given at construction. FormatKeyCall renders one
 * entry as a keytrace line, and Effects filters the log.
 */
#include "keys/recording_key_sink.h"

#include <cstdio>
#include <utility>

namespace pulsello {

KeyCall KeyCall::Event(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) {
    KeyCall call;
    call.kind = Kind::Event;
    call.vk = vk;
    call.scan = scan;
    call.flags = flags;
    return call;
}

KeyCall KeyCall::NumLock() {
    KeyCall call;
    call.kind = Kind::NumLock;
    return call;
}

KeyCall KeyCall::Pump() {
    KeyCall call;
    call.kind = Kind::Pump;
    return call;
}

KeyCall KeyCall::ErrorBox(std::string text) {
    KeyCall call;
    call.kind = Kind::ErrorBox;
    call.text = std::move(text);
    return call;
}

std::string FormatKeyCall(const KeyCall& call) {
    char buffer[32];
    switch (call.kind) {
    case KeyCall::Kind::Event:
        // vk and scan print as at least two hex digits and flags in decimal: vk 0x10, scan 0x2A,
        // flags 0 gives "key 10 2A 0".
        std::snprintf(buffer, sizeof buffer, "key %02X %02X %u", static_cast<unsigned>(call.vk),
                      static_cast<unsigned>(call.scan), static_cast<unsigned>(call.flags));
        return buffer;
    case KeyCall::Kind::ScanCode:
        std::snprintf(buffer, sizeof buffer, "scan %02X", static_cast<unsigned>(call.vk));
        return buffer;
    case KeyCall::Kind::CharKey:
        // The cast through unsigned char makes a byte above 0x7F print as two hex digits rather
        // than as a sign-extended int.
        std::snprintf(buffer, sizeof buffer, "char %02X",
                      static_cast<unsigned>(static_cast<unsigned char>(call.ch)));
        return buffer;
    case KeyCall::Kind::NumLock:
        return "numlock";
    case KeyCall::Kind::Pump:
        return "pump";
    case KeyCall::Kind::ErrorBox:
        return "box " + call.text;
    }
    // Gives an empty line for a kind value outside the six enumerators.
    return {};
}

void RecordingKeySink::SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) {
    calls_.push_back(KeyCall::Event(vk, scan, flags));
}

std::uint32_t RecordingKeySink::ScanCodeOf(VirtualKey vk) {
    KeyCall call;
    call.kind = KeyCall::Kind::ScanCode;
    call.vk = vk;
    calls_.push_back(std::move(call));
    // Answered from layout_, by default the US layout, so the same text gets the same answers on
    // any machine.
    return layout_.ScanCodeOf(vk);
}

ShiftedKey RecordingKeySink::KeyOfChar(char c) {
    KeyCall call;
    call.kind = KeyCall::Kind::CharKey;
    call.ch = c;
    calls_.push_back(std::move(call));
    return layout_.KeyOfChar(c);
}

void RecordingKeySink::ToggleNumLock() {
    calls_.push_back(KeyCall::NumLock());
}

void RecordingKeySink::PumpKeyboardMessages() {
    calls_.push_back(KeyCall::Pump());
}

void RecordingKeySink::ShowError(const char* text) {
    calls_.push_back(KeyCall::ErrorBox(text));
}

// Keeps the entries that IsEffect accepts, dropping ScanCode and CharKey, in their recorded order.
std::vector<KeyCall> RecordingKeySink::Effects() const {
    std::vector<KeyCall> effects;
    for (const KeyCall& call : calls_) {
        if (call.IsEffect())
            effects.push_back(call);
    }
    return effects;
}

} // namespace pulsello
