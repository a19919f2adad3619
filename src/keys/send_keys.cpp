#include "keys/send_keys.h"

#include "common/ascii.h"
#include "common/strict_int.h"
#include "common/texts.h"
#include "keys/key_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace pulsello {

namespace {

// The brace characters have fixed keys whatever the layout: Shift with the two OEM bracket
// keys, as on the US keyboard.
constexpr ShiftedKey kLiteralOpenBrace = MakeShiftedKey(vk::kOem4, kShiftStateShift);
constexpr ShiftedKey kLiteralCloseBrace = MakeShiftedKey(vk::kOem6, kShiftStateShift);

// The state of one SendKeySequence call. Nothing is shared between calls, so a call nested
// through the message pump cannot disturb the pending modifiers of the call around it.
class KeySequenceRun {
public:
    KeySequenceRun(std::string_view text, bool processKeyMessages, KeyEventSink& sink)
        : text_(text), ProcessKeyMessages(processKeyMessages), sink_(sink),
          reportError_([this](const char* message) { ShowKeyError(message); }) {}

    // The error reporter holds `this`; a copy would report through the original.
    KeySequenceRun(const KeySequenceRun&) = delete;
    KeySequenceRun& operator=(const KeySequenceRun&) = delete;

    bool Run() {
        if (text_.empty())
            return false;
        while (position_ < text_.size()) {
            if (!ReadConstruct())
                return false;
        }
        ReleasePendingModifiers();
        return true;
    }

private:
    // Reads the construct at the position and moves past it; false when the call must stop.
    bool ReadConstruct() {
        const char c = text_[position_];
        switch (c) {
        case '+':
            ++position_;
            ShiftPending = true;
            PressKey(vk::kShift, 1, false);
            return true;
        case '^':
            ++position_;
            ControlPending = true;
            PressKey(vk::kControl, 1, false);
            return true;
        case '%':
            ++position_;
            AltPending = true;
            PressKey(vk::kMenu, 1, false);
            return true;
        case '(':
            ++position_;
            GroupOpen = true;
            return true;
        case ')':
            ++position_;
            GroupOpen = false;
            ReleasePendingModifiers();
            return true;
        case '~':
            ++position_;
            PressKey(vk::kReturn, 1, true);
            ReleasePendingModifiers();
            return true;
        case '{':
            return ReadBraceConstruct();
        default:
            ++position_;
            TypeCharacter(c);
            return true;
        }
    }

    void TypeCharacter(char c) {
        const ShiftedKey key = sink_.KeyOfChar(c);
        if (key == NoKey) {
            ShowKeyError(texts::kInvalidCharKey);
            return;
        }
        PressShiftedKey(key, 1, true);
        ReleasePendingModifiers();
    }

    bool ReadBraceConstruct() {
        const std::size_t open = position_;
        if (open + 1 < text_.size() && text_[open + 1] == '{') {
            PressShiftedKey(kLiteralOpenBrace, 1, true);
            ReleasePendingModifiers();
            // The character after "{{" is taken as its closing brace, whatever it is.
            position_ = open + 3;
            return true;
        }

        // "No Close" ends the whole call, so this is the only scan that can run to the end of
        // the text: a text full of unclosed braces is still read once.
        const std::size_t close = text_.find('}', open + 1);
        if (close == std::string_view::npos) {
            ShowKeyError(texts::kNoClose);
            return false;
        }

        std::array<char, MaxKeyNameLength> nameBuffer{};
        const std::size_t nameLength = std::min(close - (open + 1), MaxKeyNameLength);
        for (std::size_t i = 0; i < nameLength; ++i)
            nameBuffer[i] = AsciiUpper(text_[open + 1 + i]);
        std::string_view name(nameBuffer.data(), nameLength);

        position_ = close + 1;
        if (position_ < text_.size() && text_[position_] == '}') {
            PressShiftedKey(kLiteralCloseBrace, 1, true);
            ReleasePendingModifiers();
            ++position_;
            return true;
        }

        std::uint16_t count = 1;
        if (const std::size_t blank = name.find(' '); blank != std::string_view::npos) {
            // Throws ConvertError on a bad count, before anything of the construct is sent.
            const std::int32_t value = StrToInt(name.substr(blank + 1));
            count = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
            name = name.substr(0, blank);
        }

        // A single character goes through the layout, so "{+}" and "{a}" type characters; it
        // is never reported, unlike a longer name missing from the table.
        const ShiftedKey key =
            name.size() == 1 ? sink_.KeyOfChar(name[0]) : LookupKeyName(name, reportError_);
        if (key != NoKey) {
            PressShiftedKey(key, count, true);
            ReleasePendingModifiers();
        }
        return true;
    }

    void EmitKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) {
        sink_.SendKeyEvent(vk, scan, flags);
        if (ProcessKeyMessages)
            sink_.PumpKeyboardMessages();
    }

    void PressKey(VirtualKey vk, std::uint16_t count, bool withRelease) {
        if (vk == vk::kNumLock) {
            // Num Lock is flipped in this thread's keyboard state instead of being typed, so the
            // focused window never sees a Num Lock key press, whatever the count.
            sink_.ToggleNumLock();
            return;
        }
        const auto scan = static_cast<std::uint8_t>(sink_.ScanCodeOf(vk) & 0xFF);
        const std::uint32_t extended = ExtendedKeySet.Contains(vk) ? kKeyEventExtendedKey : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            EmitKeyEvent(vk, scan, extended);
            if (withRelease)
                EmitKeyEvent(vk, scan, extended | kKeyEventKeyUp);
        }
    }

    void ReleaseKey(VirtualKey vk) {
        const auto scan = static_cast<std::uint8_t>(sink_.ScanCodeOf(vk) & 0xFF);
        const std::uint32_t extended = ExtendedKeySet.Contains(vk) ? kKeyEventExtendedKey : 0;
        EmitKeyEvent(vk, scan, extended | kKeyEventKeyUp);
    }

    // The key's own modifiers wrap all its repetitions; they are released in the order they
    // were pressed, and independently of any modifier pending from "+", "^" or "%".
    void PressShiftedKey(ShiftedKey key, std::uint16_t count, bool withRelease) {
        const std::uint8_t shiftState = ShiftStateOf(key);
        if (shiftState & kShiftStateShift)
            PressKey(vk::kShift, 1, false);
        if (shiftState & kShiftStateControl)
            PressKey(vk::kControl, 1, false);
        if (shiftState & kShiftStateAlt)
            PressKey(vk::kMenu, 1, false);
        PressKey(VirtualKeyOf(key), count, withRelease);
        if (shiftState & kShiftStateShift)
            ReleaseKey(vk::kShift);
        if (shiftState & kShiftStateControl)
            ReleaseKey(vk::kControl);
        if (shiftState & kShiftStateAlt)
            ReleaseKey(vk::kMenu);
    }

    void ReleasePendingModifiers() {
        if (GroupOpen)
            return;
        if (ShiftPending)
            ReleaseKey(vk::kShift);
        if (ControlPending)
            ReleaseKey(vk::kControl);
        if (AltPending)
            ReleaseKey(vk::kMenu);
        ShiftPending = false;
        ControlPending = false;
        AltPending = false;
    }

    void ShowKeyError(const char* message) { sink_.ShowError(message); }

    const std::string_view text_;
    const bool ProcessKeyMessages;
    KeyEventSink& sink_;
    const std::function<void(const char*)> reportError_;
    std::size_t position_ = 0;
    // A flag, not a depth: "((" opens one group and the first ")" closes it.
    bool GroupOpen = false;
    bool ShiftPending = false;
    bool ControlPending = false;
    bool AltPending = false;
};

} // namespace

bool SendKeySequence(std::string_view text, bool ProcessKeyMessages, KeyEventSink& sink) {
    if (const std::size_t end = text.find('\0'); end != std::string_view::npos)
        text = text.substr(0, end);
    return KeySequenceRun(text, ProcessKeyMessages, sink).Run();
}

} // namespace pulsello
