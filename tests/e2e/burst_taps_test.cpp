// Bursts of real taps, faster than the keypad handles them, with the real Pulsello.exe and the
// stand-in host under Wine. A tap lets pending messages run twice (before and after it types),
// so taps that arrive meanwhile are handled inside it: the host must still receive every
// character exactly once, each tap's characters together, in an order that such nesting can
// give, with no modifier left down and the keypad still answering afterwards.
#include "common/texts.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <sstream>

namespace pulsello::e2e {
namespace {

// How long the keypad may take to catch up with a burst after the last tap: far more than the
// burst itself, so that only a lost character makes the wait run out.
constexpr Milliseconds kCatchUpTimeout = 60s;

// The typing keys of the visible column (Backspace, Esc and Enter would edit the field), with
// what each types while the Caps key is up and while it is down (with Shift, US layout).
struct ColumnKey {
    const char* caption;
    const char* typed;
    const char* typedWithShift;
};

constexpr ColumnKey kColumn[] = {
    {"1", "1", "!"}, {"2", "2", "@"}, {"3", "3", "#"},    {"4", "4", "$"},
    {"5", "5", "%"}, {"6", "6", "^"}, {"7", "7", "&"},    {"8", "8", "*"},
    {"9", "9", "("}, {"0", "0", ")"}, {"10", "10", "!)"}, {",", ",", "<"},
};
constexpr int kColumnKeys = static_cast<int>(std::size(kColumn));

// Shift, Ctrl and Alt, each generic and left and right.
constexpr int kModifierKeys[] = {0x10, 0x11, 0x12, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

// A fixed pseudo-random order of column keys, so that a failure can be replayed.
std::vector<int> TapOrder(int count, std::uint32_t seed) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        order.push_back(static_cast<int>((seed >> 16) % kColumnKeys));
    }
    return order;
}

// One xdotool run that taps the keys in order, one tap every 50 ms: a real press and release
// at each key's centre. One process for the whole burst keeps the pace free of start-up
// times.
std::vector<std::string> BurstCommand(const RunningKeypad& keypad, const std::vector<int>& order) {
    std::vector<std::string> argv{"xdotool"};
    for (const int key : order) {
        const Point centre = keypad.Key(kColumn[key].caption).rect.Center();
        for (const std::string& word :
             {std::string("mousemove"), std::to_string(centre.x), std::to_string(centre.y),
              std::string("mousedown"), std::string("1"), std::string("mouseup"), std::string("1"),
              std::string("sleep"), std::string("0.05")}) {
            argv.push_back(word);
        }
    }
    return argv;
}

// Decides whether `text` can be what the keypad types for taps started in the given order,
// given that a tap handled while another waits before typing types first, and one handled
// while another waits after typing types after it. Read as a whole, the text must then be an
// in-order reading of a forest whose pre-order is the start order: the taps nested in a tap's
// first wait, the tap's own characters, then the rest. Taps nested in a tap's last wait read
// exactly like the taps that follow it, so they cannot be told apart from the text.
class ReentryOrder {
public:
    ReentryOrder(std::vector<std::string> typed, std::string text)
        : typed_(std::move(typed)), text_(std::move(text)), n_(static_cast<int>(typed_.size())),
          m_(static_cast<int>(text_.size())) {
        lengthBefore_.push_back(0);
        tapCounts_.push_back({});
        for (const std::string& t : typed_) {
            lengthBefore_.push_back(lengthBefore_.back() + static_cast<int>(t.size()));
            tapCounts_.push_back(tapCounts_.back());
            for (const char c : t) {
                ++tapCounts_.back()[static_cast<unsigned char>(c)];
            }
        }
        textCounts_.push_back({});
        for (const char c : text_) {
            textCounts_.push_back(textCounts_.back());
            ++textCounts_.back()[static_cast<unsigned char>(c)];
        }
        memo_.assign(static_cast<std::size_t>(n_ + 1) * (n_ + 1) * (m_ + 1), kUnknown);
    }

    bool Consistent() { return lengthBefore_[n_] == m_ && Forest(0, n_, 0); }

    // For a consistent text, one nesting that gives it: for each tap, the tap in whose first
    // wait it ran, or -1.
    std::vector<int> FirstWaitParents() {
        std::vector<int> parents(static_cast<std::size_t>(n_), -1);
        if (Consistent()) {
            Walk(0, n_, 0, -1, parents);
        }
        return parents;
    }

private:
    static constexpr std::int8_t kUnknown = -1;

    int Length(int from, int to) const { return lengthBefore_[to] - lengthBefore_[from]; }

    // Taps [from, to) and text [at, at + their length) hold the same characters.
    bool SameCharacters(int from, int to, int at) const {
        const int end = at + Length(from, to);
        if (end > m_) {
            return false;
        }
        for (int c = 0; c < 256; ++c) {
            if (tapCounts_[to][c] - tapCounts_[from][c] !=
                textCounts_[end][c] - textCounts_[at][c]) {
                return false;
            }
        }
        return true;
    }

    bool TypesAt(int tap, int at) const {
        return text_.compare(at, typed_[tap].size(), typed_[tap]) == 0;
    }

    // Taps [from, to), started in that order as a sequence of trees, type text_[at, ...).
    bool Forest(int from, int to, int at) {
        if (from == to) {
            return true;
        }
        std::int8_t& known =
            memo_[(static_cast<std::size_t>(from) * (n_ + 1) + to) * (m_ + 1) + at];
        if (known == kUnknown) {
            known = Split(from, to, at) >= 0 ? 1 : 0;
        }
        return known == 1;
    }

    // The first tap's first wait holds taps (from, split); returns split, or -1.
    int Split(int from, int to, int at) {
        if (!SameCharacters(from, to, at)) {
            return -1;
        }
        for (int split = from + 1; split <= to; ++split) {
            const int own = at + Length(from + 1, split);
            if (TypesAt(from, own) && Forest(from + 1, split, at) &&
                Forest(split, to, own + static_cast<int>(typed_[from].size()))) {
                return split;
            }
        }
        return -1;
    }

    void Walk(int from, int to, int at, int parent, std::vector<int>& parents) {
        while (from < to) {
            const int split = Split(from, to, at);
            parents[static_cast<std::size_t>(from)] = parent;
            Walk(from + 1, split, at, from, parents);
            at += Length(from, split);
            from = split;
        }
    }

    std::vector<std::string> typed_;
    std::string text_;
    int n_;
    int m_;
    std::vector<int> lengthBefore_;
    std::vector<std::array<int, 256>> tapCounts_;
    std::vector<std::array<int, 256>> textCounts_;
    std::vector<std::int8_t> memo_;
};

std::map<char, int> CharacterCounts(std::string_view text) {
    std::map<char, int> counts;
    for (const char c : text) {
        ++counts[c];
    }
    return counts;
}

std::string DescribeCounts(const std::map<char, int>& counts) {
    std::ostringstream out;
    for (const auto& [c, count] : counts) {
        out << "'" << c << "':" << count << " ";
    }
    return out.str();
}

class BurstTest : public PulselloTest {
protected:
    BurstTest() : PulselloTest({kPulselloExe, kHostGood}) {}

    // The modifier keys that read as down, in the system's state or in a window's thread.
    static std::string ModifiersDown(const std::vector<Hwnd>& windows) {
        std::ostringstream down;
        for (const int vk : kModifierKeys) {
            if (Probe().GetKeyState(vk).asyncDown) {
                down << "VK 0x" << std::hex << vk << std::dec << " (system) ";
            }
            for (const Hwnd window : windows) {
                if (Probe().GetKeyState(vk, window).down) {
                    down << "VK 0x" << std::hex << vk << " (thread of 0x" << window << ")"
                         << std::dec << " ";
                }
            }
        }
        return down.str();
    }

    struct BurstResult {
        std::string expected; // what the taps type, in start order
        std::string text;     // what the host's field holds afterwards
    };

    // Runs a burst in the background; `meanwhile` runs while it goes on and gets the running
    // xdotool. Waits until the host holds as many characters as the taps type, or the
    // catch-up time runs out.
    template <class Meanwhile>
    static BurstResult Burst(const RunningKeypad& keypad, const RunningHost& host,
                             const std::vector<int>& order, bool shifted, Meanwhile&& meanwhile) {
        BurstResult result;
        for (const int key : order) {
            result.expected += shifted ? kColumn[key].typedWithShift : kColumn[key].typed;
        }
        const std::string before = host.FirstField();
        ProcessOptions taps;
        taps.argv = BurstCommand(keypad, order);
        taps.env = {{"DISPLAY", Wine().Display()}};
        Subprocess xdotool = Subprocess::Start(taps);
        meanwhile(xdotool);
        EXPECT_TRUE(xdotool.WaitForExit(kCatchUpTimeout).has_value());
        WaitUntil(
            [&] { return host.FirstField().size() >= before.size() + result.expected.size(); },
            kCatchUpTimeout);
        result.text = host.FirstField().substr(before.size());
        return result;
    }

    // Every character arrived once and in an order that nesting gives; prints the order.
    static void ExpectCompleteInReentryOrder(const std::vector<int>& order, bool shifted,
                                             const BurstResult& burst, const char* label) {
        EXPECT_EQ(CharacterCounts(burst.text), CharacterCounts(burst.expected))
            << "received " << DescribeCounts(CharacterCounts(burst.text)) << "\nexpected "
            << DescribeCounts(CharacterCounts(burst.expected));
        std::vector<std::string> typed;
        for (const int key : order) {
            typed.emplace_back(shifted ? kColumn[key].typedWithShift : kColumn[key].typed);
        }
        ReentryOrder reentry(typed, burst.text);
        const bool consistent = reentry.Consistent();
        EXPECT_TRUE(consistent) << "no nesting of the taps types this order";

        std::ostringstream summary;
        summary << label << ": " << order.size() << " taps, " << burst.text.size()
                << " characters\n  taps:     " << burst.expected << "\n  received: " << burst.text
                << "\n";
        if (consistent) {
            const std::vector<int> parents = reentry.FirstWaitParents();
            int nested = 0;
            int deepest = 0;
            for (std::size_t tap = 0; tap < parents.size(); ++tap) {
                int depth = 0;
                for (int p = parents[tap]; p >= 0; p = parents[static_cast<std::size_t>(p)]) {
                    ++depth;
                }
                nested += depth > 0 ? 1 : 0;
                deepest = std::max(deepest, depth);
            }
            summary << "  " << nested << " taps typed before a tap that started earlier "
                    << "(handled in its first wait), deepest such nesting " << deepest << "\n";
        }
        std::cout << summary.str();
        ::testing::Test::RecordProperty(label, burst.text);
    }
};

class CapsBurstTest : public BurstTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CapsBurstTest, TwoHundredTapsAtTwentyPerSecondArriveOnceInReentryOrder) {
    const bool capsDown = GetParam();
    RunningHost host = RunningHost::Start(Probe());
    InstallFolder install(kHostGood);
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());
    if (capsDown) {
        PressCapsKey(Probe(), keypad);
    }

    const std::vector<int> order = TapOrder(200, capsDown ? 7 : 3);
    const BurstResult burst = Burst(keypad, host, order, capsDown, [](Subprocess&) {});
    ExpectCompleteInReentryOrder(order, capsDown, burst, capsDown ? "caps-down" : "caps-up");

    EXPECT_EQ(ModifiersDown({keypad.window.hwnd, host.Window().hwnd}), "");
    ASSERT_TRUE(keypad.process.IsRunning()) << keypad.process.Log();
    EXPECT_TRUE(Probe().Dialogs().empty());

    // Still answering: one more tap types.
    const std::string before = host.FirstField();
    keypad.Tap(Input(), "5");
    const std::string expected = before + (capsDown ? "%" : "5");
    EXPECT_TRUE(host.WaitForFirstField(expected, kProgramEndTimeout))
        << "after the burst a tap typed \"" << host.FirstField().substr(before.size()) << "\"";
    keypad.process.Kill();
}

INSTANTIATE_TEST_SUITE_P(CapsKey, CapsBurstTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Down" : "Up");
                         });

// The second copy comes up while the taps still arrive: the keypad is then deep inside nested
// taps that have brought the host forward but not typed yet.
TEST_F(BurstTest, SecondCopyStartedMidBurstIsRefusedAndTheBurstArrivesWhole) {
    RunningHost host = RunningHost::Start(Probe());
    InstallFolder install(kHostGood);
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

    const std::vector<int> order = TapOrder(200, 11);
    std::optional<PulselloCopy> second;
    std::optional<Dialog> refusal;
    const BurstResult burst = Burst(keypad, host, order, false, [&](Subprocess& taps) {
        second = StartPulsello(Probe(), install.PulselloExe());
        refusal = Probe().WaitForDialog(kProgramStartTimeout, second->pid);
        ASSERT_TRUE(refusal.has_value()) << second->process.Log();
        Probe().PressButton(*refusal, texts::kOkButton);
        ASSERT_TRUE(Probe().WaitForWindowGone(refusal->window.hwnd, kProgramEndTimeout));
        EXPECT_TRUE(taps.IsRunning()) << "the second copy was refused only after the last tap";
    });
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->window.text, texts::kErrorDialogCaption);
    EXPECT_EQ(refusal->text, Cp1252ToUtf8(texts::kAlreadyRunning));
    EXPECT_EQ(second->process.WaitForExit(kProgramEndTimeout), 0) << second->process.Log();

    ExpectCompleteInReentryOrder(order, false, burst, "second copy mid-burst");
    ASSERT_TRUE(keypad.process.IsRunning()) << keypad.process.Log();
    EXPECT_TRUE(Probe().Dialogs().empty());
    EXPECT_EQ(ModifiersDown({keypad.window.hwnd, host.Window().hwnd}), "");
    keypad.process.Kill();
}

} // namespace
} // namespace pulsello::e2e
