/*
 * Tests PQ1Click through RecordingTap, which logs each port call as a line. A tap first activates
 * the host by title; if the host is not running it shows a notice and stops. Otherwise it reads
 * the caption once and plays BEEP1 for the five command captions or BEEP2 for any other. It then
 * pauses 50 ms and processes messages, checks Caps and sends the key sequence with message
 * pumping, then pauses and processes again. While Caps is down, a non-command sequence is wrapped
 * as (+...).
 */
#include "common/texts.h"
#include "keypad/dispatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pulsello {
namespace {

// Logs every call of a tap in order. ProcessMessages runs onProcess, standing for whatever
// window messages were pending (another tap, a Caps tap).
class RecordingTap : public TapPort {
public:
    bool ActivateHost(const std::string& title) override {
        log.push_back("activate " + title);
        return hostRunning;
    }
    void ShowNotice(const std::string& text) override { log.push_back("message " + text); }
    void PlayClickSound(const std::string& name) override { log.push_back("sound " + name); }
    void Pause(int milliseconds) override {
        log.push_back("sleep " + std::to_string(milliseconds));
    }
    // onProcess is cleared before it runs, because a moved-from std::function has no set state. A
    // nested tap that processes messages again then finds nothing to rerun.
    void ProcessMessages() override {
        log.push_back("process");
        if (onProcess) {
            auto pending = std::move(onProcess);
            onProcess = nullptr;
            pending();
        }
    }
    bool IsCapsKeyDown() override { return capsDown; }
    // Logged as pumping or quiet; every tap here expects pumping.
    void TypeSequence(const std::string& sequence, bool processKeyMessages) override {
        log.push_back("send " + sequence + (processKeyMessages ? " pumping" : " quiet"));
    }

    bool hostRunning = true;
    bool capsDown = false;
    std::function<void()> onProcess;
    std::vector<std::string> log;
};

// The complete log of a tap with the host running: a 50 ms pause and message processing come both
// before and after the keys are sent.
std::vector<std::string> TapLog(const std::string& sound, const std::string& sequence) {
    return {"activate Ombrivela",
            "sound " + sound,
            "sleep 50",
            "process",
            "send " + sequence + " pumping",
            "sleep 50",
            "process"};
}

TEST(PQ1ClickTest, SendsTheSequenceOfEachCaption) {
    struct Case {
        const char* caption;
        bool capsDown;
        const char* sound;
        const char* sequence;
    };
    const Case cases[] = {
        {"cancella", false, "BEEP1", "{BS}"},
        {"invio", false, "BEEP1", "{ENTER}"},
        {"esc", false, "BEEP1", "{ESCAPE}"},
        {"campo precedente", false, "BEEP1", "(+{TAB})"},
        {"campo successivo", false, "BEEP1", "{TAB}"},
        // commands are never wrapped
        {"cancella", true, "BEEP1", "{BS}"},
        {"invio", true, "BEEP1", "{ENTER}"},
        {"esc", true, "BEEP1", "{ESCAPE}"},
        {"campo precedente", true, "BEEP1", "(+{TAB})"},
        {"campo successivo", true, "BEEP1", "{TAB}"},
        // every other caption types itself, wrapped in Shift while Caps is down
        {"q", false, "BEEP2", "q"},
        {"Q", true, "BEEP2", "(+Q)"},
        {"1", false, "BEEP2", "1"},
        {"0", false, "BEEP2", "0"},
        {"5", true, "BEEP2", "(+5)"},
        {"10", false, "BEEP2", "10"},
        {"10", true, "BEEP2", "(+10)"},
        {",", false, "BEEP2", ","},
        {",", true, "BEEP2", "(+,)"},
        {".", false, "BEEP2", "."},
        {" ", false, "BEEP2", " "},
        {" ", true, "BEEP2", "(+ )"},
        // command captions compare exactly, case and whole text
        {"Invio", false, "BEEP2", "Invio"},
        {"ESC", true, "BEEP2", "(+ESC)"},
        {"invio ", false, "BEEP2", "invio "},
        {"cancel", false, "BEEP2", "cancel"},
        {"campo", false, "BEEP2", "campo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("caption \"") + c.caption + "\" caps " +
                     (c.capsDown ? "down" : "up"));
        RecordingTap tap;
        tap.capsDown = c.capsDown;
        // The caption comes from a function, so a test can change it mid-tap and count the reads.
        PQ1Click(tap, [&] { return std::string(c.caption); });
        EXPECT_EQ(tap.log, TapLog(c.sound, c.sequence));
    }
}

TEST(PQ1ClickTest, WithoutTheHostOnlyShowsTheMessage) {
    for (const char* caption : {"1", "cancella"}) {
        SCOPED_TRACE(caption);
        RecordingTap tap;
        tap.hostRunning = false;
        // Without the host neither a sound nor keys follow, for a digit and a command caption
        // alike.
        PQ1Click(tap, [&] { return std::string(caption); });
        const std::vector<std::string> expected = {
            "activate Ombrivela", std::string("message ") + texts::kHostNotRunning};
        EXPECT_EQ(tap.log, expected);
    }
}

TEST(PQ1ClickTest, CapsTapDuringTheFirstPauseShiftsTheCaptionReadBeforeIt) {
    RecordingTap tap;
    std::string shownCaption = "q";
    int captionReads = 0;
    // The Caps tap flips the key and relabels the letters while this tap waits.
    tap.onProcess = [&] {
        tap.capsDown = true;
        shownCaption = "Q";
    };
    PQ1Click(tap, [&] {
        ++captionReads;
        return shownCaption;
    });
    // Caps was up when the caption was read but down when the sequence was built. So the old
    // caption "q", read once, is sent wrapped in Shift.
    EXPECT_EQ(tap.log, TapLog("BEEP2", "(+q)"));
    EXPECT_EQ(captionReads, 1);
}

TEST(PQ1ClickTest, TapHandledInsideTheFirstPauseIsTypedFirst) {
    RecordingTap tap;
    tap.onProcess = [&] { PQ1Click(tap, [] { return std::string("2"); }); };
    PQ1Click(tap, [] { return std::string("1"); });
    std::vector<std::string> expected = {"activate Ombrivela", "sound BEEP2", "sleep 50",
                                         "process"};
    const std::vector<std::string> inner = TapLog("BEEP2", "2");
    expected.insert(expected.end(), inner.begin(), inner.end());
    // The inner tap's whole log sits inside the outer tap's first processing step, so "2" is typed
    // before the outer "1".
    expected.insert(expected.end(), {"send 1 pumping", "sleep 50", "process"});
    EXPECT_EQ(tap.log, expected);
}

} // namespace
} // namespace pulsello
