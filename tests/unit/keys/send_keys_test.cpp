/*
 * Checks SendKeySequence against a RecordingKeySink, which answers layout questions from the US
 * layout unless it is given another layout and records every call. kCases holds the expected
 * effects and result of each construct. The same table runs twice, without and with pumping, to
 * show that pumps follow key events only. Later tests cover how counts wrap, asking for the scan
 * code once per run, a count that fails to convert, layout modifiers around a key, and a sink that
 * reenters SendKeySequence from its pump.
 */
#include "keys/send_keys.h"

#include "common/error.h"
#include "keys/recording_key_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pulsello {
namespace {

using Lines = std::vector<std::string>;

// Builds an event line in the form FormatKeyCall must produce for the comparisons to hold: two hex
// digits for each code and decimal flags. Flags 0 mean down and 2 mean up, while 1 and 3 are the
// same for extended keys such as DEL, PGDN and UP.
std::string Key(int vk, int scan, int flags) {
    char line[32];
    std::snprintf(line, sizeof line, "key %02X %02X %d", vk, scan, flags);
    return line;
}

// Events on the US layout: virtual-key code, scan code, flags.
const std::string kShiftDown = Key(0x10, 0x2A, 0), kShiftUp = Key(0x10, 0x2A, 2);
const std::string kCtrlDown = Key(0x11, 0x1D, 0), kCtrlUp = Key(0x11, 0x1D, 2);
const std::string kAltDown = Key(0x12, 0x38, 0), kAltUp = Key(0x12, 0x38, 2);
const std::string kADown = Key(0x41, 0x1E, 0), kAUp = Key(0x41, 0x1E, 2);
const std::string kBDown = Key(0x42, 0x30, 0), kBUp = Key(0x42, 0x30, 2);
const std::string kXDown = Key(0x58, 0x2D, 0), kXUp = Key(0x58, 0x2D, 2);
const std::string kEnterDown = Key(0x0D, 0x1C, 0), kEnterUp = Key(0x0D, 0x1C, 2);
const std::string kTabDown = Key(0x09, 0x0F, 0), kTabUp = Key(0x09, 0x0F, 2);
const std::string kBackDown = Key(0x08, 0x0E, 0), kBackUp = Key(0x08, 0x0E, 2);
const std::string kDelDown = Key(0x2E, 0x53, 1), kDelUp = Key(0x2E, 0x53, 3);
const std::string kPgDnDown = Key(0x22, 0x51, 1), kPgDnUp = Key(0x22, 0x51, 3);
const std::string kUpDown = Key(0x26, 0x48, 1), kUpUp = Key(0x26, 0x48, 3);
const std::string kOpenBraceDown = Key(0xDB, 0x1A, 0), kOpenBraceUp = Key(0xDB, 0x1A, 2);
const std::string kCloseBraceDown = Key(0xDD, 0x1B, 0), kCloseBraceUp = Key(0xDD, 0x1B, 2);
const std::string kNumLock = "numlock";
// The two box texts differ. "Invalid KeyName", without a space, is for a character the layout
// cannot map, and "Invalid Key Name" is for an unknown name.
const std::string kInvalidCharBox = "box Invalid KeyName";
const std::string kInvalidNameBox = "box Invalid Key Name";
const std::string kNoCloseBox = "box No Close";

// Braces need Shift on the US layout, so one literal brace sends four events.
const Lines kLiteralOpenBrace = {kShiftDown, kOpenBraceDown, kOpenBraceUp, kShiftUp};
const Lines kLiteralCloseBrace = {kShiftDown, kCloseBraceDown, kCloseBraceUp, kShiftUp};

// Concatenates the parts in order, so the expected effects of a sequence can be built from its
// pieces.
Lines Join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds the events of a counted key; times 0 gives an empty list.
Lines Repeat(const Lines& lines, int times) {
    Lines all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

// Effects holds only what the sink did, without the scan-code and layout questions that Calls also
// records. Expectations therefore list only events, toggles and boxes.
Lines EffectLines(const RecordingKeySink& sink) {
    Lines lines;
    for (const KeyCall& call : sink.Effects())
        lines.push_back(FormatKeyCall(call));
    return lines;
}

struct Outcome {
    bool result = false;
    Lines effects;
};

// Uses a fresh sink on every run, so no state carries over between cases.
Outcome Send(std::string_view text, bool pump = false) {
    RecordingKeySink sink;
    Outcome run;
    run.result = SendKeySequence(text, pump, sink);
    run.effects = EffectLines(sink);
    return run;
}

struct Case {
    std::string text;
    Lines effects;
    // Most cases succeed. In the table only the empty text, a text starting with NUL and a missing
    // closing brace return false.
    bool result = true;
};

// Worked counts: 65537 is 0x10001, and its low 16 bits give one press, while 65536 gives none.
// Only 20 characters after "{" are read, so "ENTER 0000000000000299" is cut to "ENTER
// 00000000000002" and presses twice. A name closed by "}}" sends only a literal "}", as "{ENTER}}"
// shows, and an unmappable single character inside braces is skipped without a box.
const Case kCases[] = {
    // Plain characters and the layout's shift state.
    {"", {}, false},
    {"a", {kADown, kAUp}},
    {"A", {kShiftDown, kADown, kAUp, kShiftUp}},
    {"}", kLiteralCloseBrace},
    {"~", {kEnterDown, kEnterUp}},
    // A layout key with Shift and Ctrl: released in the order pressed, not reversed.
    {"\x1E", {kShiftDown, kCtrlDown, Key(0x36, 0x07, 0), Key(0x36, 0x07, 2), kShiftUp, kCtrlUp}},
    {"\n", {kCtrlDown, kEnterDown, kEnterUp, kCtrlUp}},
    // Pending modifiers: released after the next key pressed, or at the end.
    {"+a", {kShiftDown, kADown, kAUp, kShiftUp}},
    {"+ab", {kShiftDown, kADown, kAUp, kShiftUp, kBDown, kBUp}},
    {"+A", {kShiftDown, kShiftDown, kADown, kAUp, kShiftUp, kShiftUp}},
    {"^%{DEL}", {kCtrlDown, kAltDown, kDelDown, kDelUp, kCtrlUp, kAltUp}},
    {"%", {kAltDown, kAltUp}},
    {"+^%", {kShiftDown, kCtrlDown, kAltDown, kShiftUp, kCtrlUp, kAltUp}},
    {"++a", {kShiftDown, kShiftDown, kADown, kAUp, kShiftUp}},
    {"+~a", {kShiftDown, kEnterDown, kEnterUp, kShiftUp, kADown, kAUp}},
    {"^+{ENTER}", {kCtrlDown, kShiftDown, kEnterDown, kEnterUp, kShiftUp, kCtrlUp}},
    // Groups: a flag, not a depth; modifiers inside wait for ")".
    {"(+ab)", {kShiftDown, kADown, kAUp, kBDown, kBUp, kShiftUp}},
    {"(+A)", {kShiftDown, kShiftDown, kADown, kAUp, kShiftUp, kShiftUp}},
    {"(+{TAB})", {kShiftDown, kTabDown, kTabUp, kShiftUp}},
    {"((+ab)x)", {kShiftDown, kADown, kAUp, kBDown, kBUp, kShiftUp, kXDown, kXUp}},
    {"+(a", {kShiftDown, kADown, kAUp}},
    {"(+a", {kShiftDown, kADown, kAUp}},
    {")", {}},
    {"+)a", {kShiftDown, kShiftUp, kADown, kAUp}},
    {"+(", {kShiftDown}},
    // Named keys, extended or not, in any case.
    {"{ENTER}", {kEnterDown, kEnterUp}},
    {"{enter}", {kEnterDown, kEnterUp}},
    {"{Enter}", {kEnterDown, kEnterUp}},
    {"{UP}", {kUpDown, kUpUp}},
    {"{BACKSPACE}", {kBackDown, kBackUp}},
    {"{PRTSC}", {Key(0x2A, 0x00, 0), Key(0x2A, 0x00, 2)}}, // a key without a scan code
    {"{BREAK}", {Key(0x03, 0x46, 0), Key(0x03, 0x46, 2)}},
    // One-character names go through the layout, upper-cased.
    {"{a}", {kShiftDown, kADown, kAUp, kShiftUp}},
    {"{+}", {kShiftDown, Key(0xBB, 0x0D, 0), Key(0xBB, 0x0D, 2), kShiftUp}},
    {"{~}", {kShiftDown, Key(0xC0, 0x29, 0), Key(0xC0, 0x29, 2), kShiftUp}},
    {"{(}", {kShiftDown, Key(0x39, 0x0A, 0), Key(0x39, 0x0A, 2), kShiftUp}},
    {"{1}", {Key(0x31, 0x02, 0), Key(0x31, 0x02, 2)}},
    // Counts: low 16 bits of a strict integer; modifiers wrap the whole run.
    {"{PGDN 3}", Repeat({kPgDnDown, kPgDnUp}, 3)},
    {"{a 3}", Join({{kShiftDown}, Repeat({kADown, kAUp}, 3), {kShiftUp}})},
    {"+{a 2}b", Join({{kShiftDown, kShiftDown},
                      Repeat({kADown, kAUp}, 2),
                      {kShiftUp, kShiftUp, kBDown, kBUp}})},
    {"{ENTER 0}", {}},
    {"+{ENTER 0}x", {kShiftDown, kShiftUp, kXDown, kXUp}},
    {"{ENTER 65537}", {kEnterDown, kEnterUp}},
    {"{ENTER 65536}", {}},
    {"{ENTER $3}", Repeat({kEnterDown, kEnterUp}, 3)},
    {"{enter 0x2}", Repeat({kEnterDown, kEnterUp}, 2)},
    {"{ENTER  2}", Repeat({kEnterDown, kEnterUp}, 2)}, // leading blanks of the count are free
    {"{TAB +2}", Repeat({kTabDown, kTabUp}, 2)},
    // Only the first 20 characters form the name: "ENTER 00000000000002", not ...299.
    {"{ENTER 0000000000000299}", Repeat({kEnterDown, kEnterUp}, 2)},
    // Literal braces and the position jumps they make.
    {"{{}", kLiteralOpenBrace},
    {"{}}", kLiteralCloseBrace},
    {"{{x", kLiteralOpenBrace},
    {"{{", kLiteralOpenBrace},
    {"a{{", Join({{kADown, kAUp}, kLiteralOpenBrace})},
    {"{{}}", Join({kLiteralOpenBrace, kLiteralCloseBrace})},
    {"{ENTER}}", kLiteralCloseBrace},
    {"{X 3}}a", Join({kLiteralCloseBrace, {kADown, kAUp}})},
    {"+{{}a", Join({{kShiftDown}, kLiteralOpenBrace, {kShiftUp, kADown, kAUp}})},
    {"(+{}})", Join({{kShiftDown}, kLiteralCloseBrace, {kShiftUp}})},
    // Num Lock is toggled, not sent, whatever the count.
    {"{NUMLOCK}", {kNumLock}},
    {"{NUMLOCK 0}", {kNumLock}},
    {"{NUMLOCK 3}", {kNumLock}},
    {"+{NUMLOCK}", {kShiftDown, kNumLock, kShiftUp}},
    // Keys that cannot be mapped: reported or skipped, modifiers stay pending.
    {"\xE8", {kInvalidCharBox}},
    {"+\xE8"
     "a",
     {kShiftDown, kInvalidCharBox, kADown, kAUp, kShiftUp}},
    {"+\xE8", {kShiftDown, kInvalidCharBox, kShiftUp}},
    {"{XYZ}a", {kInvalidNameBox, kADown, kAUp}},
    {"+{XYZ}a", {kShiftDown, kInvalidNameBox, kADown, kAUp, kShiftUp}},
    {"{}", {kInvalidNameBox}},
    {"{ 3}", {kInvalidNameBox}},
    {"{F17}", {kInvalidNameBox}},
    {"{ABCDEFGHIJKLMNOPQRSTUVWXYZ}", {kInvalidNameBox}},
    {"{ENTERABCDEFGHIJKLMNO 3}", {kInvalidNameBox}}, // the cut drops the count
    {"{\xE8}a", {kADown, kAUp}},                     // one character: silent
    {"+{\xE8 3}a", {kShiftDown, kADown, kAUp, kShiftUp}},
    // A missing "}" stops the call at once, pending modifiers left down.
    {"+{ENTER", {kShiftDown, kNoCloseBox}, false},
    {"a{", {kADown, kAUp, kNoCloseBox}, false},
    {"{{}{", Join({kLiteralOpenBrace, {kNoCloseBox}}), false},
    {"(+a{b", {kShiftDown, kADown, kAUp, kNoCloseBox}, false},
    // The text ends at its first NUL.
    {std::string("a\0b", 3), {kADown, kAUp}},
    {std::string("\0a", 2), {}, false},
};

// Runs the table without pumping: each text must give exactly its effects and its result.
TEST(SendKeySequenceTest, SendsTheEventsOfEachConstruct) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        const Outcome run = Send(c.text);
        EXPECT_EQ(run.effects, c.effects);
        EXPECT_EQ(run.result, c.result);
    }
}

// Derives the pumped expectation from the same table by adding a pump after each key line. Numlock
// and box lines get none.
TEST(SendKeySequenceTest, PumpsAfterEveryEventAndNeverAfterToggleOrBox) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        Lines expected;
        for (const std::string& line : c.effects) {
            expected.push_back(line);
            if (line.starts_with("key "))
                expected.push_back("pump");
        }
        const Outcome run = Send(c.text, true);
        EXPECT_EQ(run.effects, expected);
        EXPECT_EQ(run.result, c.result);
    }
}

// Worked numbers: -1 is 0xFFFFFFFF, whose low 16 bits give 65535. -65535 is 0xFFFF0001, giving 1.
// 2147483647 is 0x7FFFFFFF, giving 65535. -2147483648 is 0x80000000, giving 0.
TEST(SendKeySequenceTest, CountsAreTheLow16BitsOfTheInteger) {
    struct CountCase {
        const char* text;
        int presses;
    };
    const CountCase cases[] = {
        {"{ENTER -1}", 65535}, {"{ENTER 65535}", 65535},      {"{ENTER $FFFFFFFF}", 65535},
        {"{ENTER -65535}", 1}, {"{ENTER 2147483647}", 65535}, {"{ENTER -2147483648}", 0},
    };
    const KeyCall enterDown = KeyCall::Event(0x0D, 0x1C, 0);
    const KeyCall enterUp = KeyCall::Event(0x0D, 0x1C, 2);
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingKeySink sink;
        EXPECT_TRUE(SendKeySequence(c.text, false, sink));
        const std::vector<KeyCall> effects = sink.Effects();
        // Uses ASSERT so the index loop below runs only over a list of the expected length.
        ASSERT_EQ(effects.size(), 2u * c.presses);
        for (std::size_t i = 0; i < effects.size(); ++i)
            ASSERT_EQ(effects[i], i % 2 == 0 ? enterDown : enterUp) << "event " << i;
    }
}

// Calls also records queries, so counting its ScanCode entries shows one question for 200 presses,
// while Effects still holds 400 events.
TEST(SendKeySequenceTest, AsksTheScanCodeOnceForAllRepetitions) {
    RecordingKeySink sink;
    ASSERT_TRUE(SendKeySequence("{PGDN 200}", false, sink));
    int scanQuestions = 0;
    for (const KeyCall& call : sink.Calls()) {
        if (call.kind == KeyCall::Kind::ScanCode)
            ++scanQuestions;
    }
    EXPECT_EQ(scanQuestions, 1);
    EXPECT_EQ(sink.Effects().size(), 400u);
}

// ConvertError is thrown before any press of the counted key, and modifiers already pressed stay
// down. Pumping is on, so each earlier event is followed by a pump. Messages quote the count
// upper-cased and with any trailing blank kept, as "3 " and "X" show.
TEST(SendKeySequenceTest, BadCountThrowsBeforePressingAndLeavesModifiersDown) {
    struct BadCount {
        const char* text;
        Lines effectsBefore;
        const char* message;
    };
    const BadCount cases[] = {
        {"{ }", {}, "'' is not a valid integer value"},
        {"{ENTER X}", {}, "'X' is not a valid integer value"},
        {"+{enter x}a", {kShiftDown}, "'X' is not a valid integer value"},
        {"(^a{TAB 1 2})", {kCtrlDown, kADown, kAUp}, "'1 2' is not a valid integer value"},
        {"{ENTER 3 }", {}, "'3 ' is not a valid integer value"},
        {"{ENTER 2147483648}", {}, "'2147483648' is not a valid integer value"},
        {"{ENTER }", {}, "'' is not a valid integer value"},
        // The count is converted before a one-character name is mapped.
        {"{\xE8 q}", {}, "'Q' is not a valid integer value"},
    };
    for (const BadCount& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingKeySink sink;
        try {
            SendKeySequence(c.text, true, sink);
            ADD_FAILURE() << "no ConvertError";
        } catch (const ConvertError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        Lines expected;
        for (const std::string& line : c.effectsBefore) {
            expected.push_back(line);
            expected.push_back("pump");
        }
        EXPECT_EQ(EffectLines(sink), expected);
    }
}

// A layout that types the euro sign with AltGr (Ctrl+Alt) and E, as the Italian one does.
class EuroLayout final : public KeyboardLayout {
public:
    // The high byte 6 of 0x0645 is Ctrl plus Alt, the bits 0x02 and 0x04, and the low byte is the
    // key 0x45. Every other byte and every scan code come from the US layout.
    ShiftedKey KeyOfChar(char c) const override {
        return c == '\x80' ? ShiftedKey{0x0645} : UsLayout::Instance().KeyOfChar(c);
    }
    std::uint32_t ScanCodeOf(VirtualKey vk) const override {
        return UsLayout::Instance().ScanCodeOf(vk);
    }
};

// The pending Shift goes down first. The layout's Ctrl and Alt are pressed once around both
// repetitions and released in the order they were pressed, and Shift comes up last.
TEST(SendKeySequenceTest, HoldsTheLayoutsModifiersAroundTheKeyAndPendingOnesAfter) {
    const EuroLayout layout;
    RecordingKeySink sink(layout);
    EXPECT_TRUE(SendKeySequence("+{\x80 2}", false, sink));
    EXPECT_EQ(EffectLines(sink), Join({{kShiftDown, kCtrlDown, kAltDown},
                                       Repeat({Key(0x45, 0x12, 0), Key(0x45, 0x12, 2)}, 2),
                                       {kCtrlUp, kAltUp, kShiftUp}}));
}

// A sink whose message pump runs a whole second sequence, as a second tap handled inside the
// first one does.
class ReentrantSink final : public KeyEventSink {
public:
    // Every effect and question is forwarded to the one recorder, so the nested sequence's events
    // interleave with the outer ones in a single log.
    void SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) override {
        recorder.SendKeyEvent(vk, scan, flags);
    }
    std::uint32_t ScanCodeOf(VirtualKey vk) override { return recorder.ScanCodeOf(vk); }
    ShiftedKey KeyOfChar(char c) override { return recorder.KeyOfChar(c); }
    void ToggleNumLock() override { recorder.ToggleNumLock(); }
    void PumpKeyboardMessages() override {
        if (nested.empty())
            return;
        // Taking the text out and clearing it before the nested call stops that call's own pumps
        // from starting it again. A moved-from string is not guaranteed to be empty, hence the
        // clear.
        const std::string text = std::move(nested);
        nested.clear();
        nestedResult = SendKeySequence(text, true, *this);
    }
    void ShowError(const char* text) override { recorder.ShowError(text); }

    RecordingKeySink recorder;
    std::string nested;
    bool nestedResult = false;
};

// The first pump follows the outer Shift press, so the nested "x)" runs at that point. Its x lands
// between Shift down and a, and its ")" closes nothing of the outer group, which still releases
// Shift after b.
TEST(SendKeySequenceTest, NestedCallKeepsItsOwnState) {
    ReentrantSink sink;
    sink.nested = "x)";
    // The nested ")" must not close the outer group, nor release the outer Shift.
    EXPECT_TRUE(SendKeySequence("(+ab)", true, sink));
    EXPECT_TRUE(sink.nestedResult);
    EXPECT_EQ(EffectLines(sink.recorder),
              (Lines{kShiftDown, kXDown, kXUp, kADown, kAUp, kBDown, kBUp, kShiftUp}));
}

} // namespace
} // namespace pulsello
