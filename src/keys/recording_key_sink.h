// A KeyEventSink that sends nothing: it answers the layout questions from a KeyboardLayout and
// records every call in order, for tests, fuzzers, benchmarks and the keytrace tool.
#pragma once

#include "keys/key_event_sink.h"
#include "keys/us_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pulsello {

struct KeyCall {
    enum class Kind {
        Event,    // SendKeyEvent: vk, scan, flags
        ScanCode, // ScanCodeOf: vk
        CharKey,  // KeyOfChar: ch
        NumLock,  // ToggleNumLock
        Pump,     // PumpKeyboardMessages
        ErrorBox, // ShowError: text
    };

    Kind kind = Kind::Event;
    VirtualKey vk = 0;
    std::uint8_t scan = 0;
    std::uint32_t flags = 0;
    char ch = 0;
    std::string text;

    static KeyCall Event(VirtualKey vk, std::uint8_t scan, std::uint32_t flags);
    static KeyCall NumLock();
    static KeyCall Pump();
    static KeyCall ErrorBox(std::string text);

    // Whether the call changes something outside (an event, a toggle, a pump or a box), as
    // opposed to a question about the layout.
    bool IsEffect() const { return kind != Kind::ScanCode && kind != Kind::CharKey; }

    friend bool operator==(const KeyCall&, const KeyCall&) = default;
};

// One line as keytrace prints it: "key 10 2A 0", "numlock", "pump", "box No Close";
// the layout questions print as "scan VK" and "char XX" (both hexadecimal).
std::string FormatKeyCall(const KeyCall& call);

class RecordingKeySink final : public KeyEventSink {
public:
    explicit RecordingKeySink(const KeyboardLayout& layout = UsLayout::Instance())
        : layout_(layout) {}

    void SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) override;
    std::uint32_t ScanCodeOf(VirtualKey vk) override;
    ShiftedKey KeyOfChar(char c) override;
    void ToggleNumLock() override;
    void PumpKeyboardMessages() override;
    void ShowError(const char* text) override;

    // Every call, layout questions included.
    const std::vector<KeyCall>& Calls() const { return calls_; }
    // The calls that change something outside, in order.
    std::vector<KeyCall> Effects() const;
    void Clear() { calls_.clear(); }

private:
    const KeyboardLayout& layout_;
    std::vector<KeyCall> calls_;
};

} // namespace pulsello
