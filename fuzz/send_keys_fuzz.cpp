// Runs arbitrary key sequences through the interpreter with the US layout and checks, as the
// events stream past, the promises the rest of the program relies on. The sink counts rather
// than records: "{A -1}" alone makes 131,070 events, so a recording would exhaust memory.
#include "common/error.h"
#include "keys/key_event_sink.h"
#include "keys/send_keys.h"
#include "keys/us_layout.h"
#include "keys/virtual_keys.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using namespace pulsello;

class CheckingSink final : public KeyEventSink {
public:
    explicit CheckingSink(bool pump) : pump_(pump) {}

    void SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) override {
        Require(!awaitingPump_);
        Require(flags <= 3);
        Require(((flags & kKeyEventExtendedKey) != 0) == ExtendedKeySet.Contains(vk));
        Require(scan == (UsLayout::Instance().ScanCodeOf(vk) & 0xFF));
        Require(vk != vk::kNumLock);
        const bool up = (flags & kKeyEventKeyUp) != 0;
        // The system keeps one down/up state per key, not a count: "^^x" presses Ctrl twice
        // and releases it once, which leaves it up.
        if (vk == vk::kShift || vk == vk::kControl || vk == vk::kMenu)
            held_[vk - vk::kShift] = !up;
        awaitingPump_ = pump_;
    }
    std::uint32_t ScanCodeOf(VirtualKey vk) override { return UsLayout::Instance().ScanCodeOf(vk); }
    ShiftedKey KeyOfChar(char c) override { return UsLayout::Instance().KeyOfChar(c); }
    void ToggleNumLock() override { Require(!awaitingPump_); }
    void PumpKeyboardMessages() override {
        Require(awaitingPump_); // exactly one pump after each event, and only then
        awaitingPump_ = false;
    }
    void ShowError(const char* text) override {
        Require(!awaitingPump_);
        lastBox_ = text;
    }

    bool ModifiersUp() const { return !held_[0] && !held_[1] && !held_[2]; }
    bool PumpOutstanding() const { return awaitingPump_; }
    const char* LastBox() const { return lastBox_; }

private:
    static void Require(bool condition) {
        if (!condition)
            std::abort();
    }

    bool pump_;
    bool awaitingPump_ = false;
    bool held_[3] = {false, false, false};
    const char* lastBox_ = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool pump = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view untilNul = text.substr(0, text.find('\0'));

    CheckingSink sink(pump);
    bool result = false;
    bool raised = false;
    try {
        result = SendKeySequence(text, pump, sink);
    } catch (const ConvertError&) {
        raised = true;
    }
    if (sink.PumpOutstanding())
        std::abort();
    if (!raised && !result) {
        // false only for an empty text or a "{" that is never closed
        const bool empty = untilNul.empty();
        const bool noClose = sink.LastBox() && std::strcmp(sink.LastBox(), "No Close") == 0;
        if (!empty && !noClose)
            std::abort();
    }
    // Without a group nothing can keep a modifier pending past the end of a complete read.
    if (result && untilNul.find('(') == std::string_view::npos && !sink.ModifiersUp())
        std::abort();
    return 0;
}
