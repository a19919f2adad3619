// Taps while the host shows a modal window: the real Pulsello.exe beside the stand-in host
// started with its quantity prompt up, owned either by its main window or by a hidden
// application window that owns the main window too. Every key must reach the prompt, and once
// it has closed, the main window again.
#include "common/texts.h"
#include "e2e/harness/files.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace pulsello::e2e {
namespace {

using ::testing::ElementsAre;

constexpr Milliseconds kTimeout = 10s;
constexpr std::uint32_t kWmKeyDown = 0x0100;
constexpr std::uint64_t kVkF2 = 0x71; // opens the stand-in host's prompt
constexpr std::uint32_t kWmLButtonDown = 0x0201;
constexpr std::uint32_t kWmLButtonUp = 0x0202;
constexpr std::uint64_t kMkLButton = 0x0001;
constexpr std::int64_t kKeyPoint = 0x00040004; // (4, 4) inside a key

struct KeyMessage {
    std::string message; // "WM_KEYDOWN", ...
    std::string key;     // virtual-key code as logged, "0x0009"
    std::string control; // report key of the control it reached
};

std::vector<KeyMessage> KeyMessages(const std::filesystem::path& keylog) {
    std::vector<KeyMessage> messages;
    std::istringstream lines(ReadFile(keylog));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time, lParam;
        KeyMessage m;
        fields >> time >> m.message >> m.key >> lParam >> m.control;
        messages.push_back(m);
    }
    return messages;
}

bool Logged(const std::filesystem::path& keylog, const std::string& message, const std::string& key,
            const std::string& control) {
    const std::vector<KeyMessage> messages = KeyMessages(keylog);
    return std::any_of(messages.begin(), messages.end(), [&](const KeyMessage& m) {
        return m.message == message && m.key == key && m.control == control;
    });
}

std::vector<std::string> KeyDownsIn(const std::filesystem::path& keylog,
                                    const std::string& control) {
    std::vector<std::string> keys;
    for (const KeyMessage& m : KeyMessages(keylog)) {
        if (m.message == "WM_KEYDOWN" && m.control == control) {
            keys.push_back(m.key);
        }
    }
    return keys;
}

// The keys for the previous and the next field lie in the letter block beyond the window's
// 50 pixels, out of the pointer's reach: their own window gets the press and release, which
// the keypad handles as any tap. A real press activates the keypad first, which takes the
// activation from the host; so does this one.
void TapBeyondTheWindow(WinProbe& probe, const RunningKeypad& keypad, std::string_view caption) {
    const auto key = std::find_if(keypad.keys.begin(), keypad.keys.end(),
                                  [&](const WindowInfo& k) { return k.text == caption; });
    ASSERT_NE(key, keypad.keys.end()) << "no key \"" << caption << "\"";
    probe.Activate(keypad.window.hwnd);
    WaitUntilIdle(probe, keypad.window.hwnd);
    probe.Post(key->hwnd, kWmLButtonDown, kMkLButton, kKeyPoint);
    probe.Post(key->hwnd, kWmLButtonUp, 0, kKeyPoint);
}

struct OwnerCase {
    const char* name;
    const char* owner; // --prompt-owner
};

void PrintTo(const OwnerCase& row, std::ostream* out) {
    *out << row.name;
}

class HostModalTest : public PulselloTest, public ::testing::WithParamInterface<OwnerCase> {
protected:
    HostModalTest() : PulselloTest({kPulselloExe, kHostGood}) {}

    // The prompt up, the main window disabled under it, owned as the host was told.
    static Dialog ExpectPrompt(const RunningHost& host) {
        const std::optional<Dialog> prompt = Probe().WaitForDialog(kTimeout, host.Pid());
        if (!prompt) {
            ADD_FAILURE() << "the host shows no prompt";
            return {};
        }
        EXPECT_FALSE(Probe().Info(host.Window().hwnd)->enabled);
        const Hwnd expectedOwner =
            std::string_view(GetParam().owner) == "main" ? host.Window().hwnd : host.Window().owner;
        EXPECT_NE(expectedOwner, 0u);
        EXPECT_EQ(prompt->window.owner, expectedOwner);
        return *prompt;
    }

    static void ExpectPromptClosed(const RunningHost& host, const Dialog& prompt, const char* text,
                                   const char* end) {
        EXPECT_TRUE(WaitUntil([&] { return host.Fields()["prompt_end"] == end; }, kTimeout))
            << "the prompt did not end with " << end;
        EXPECT_EQ(host.Fields()["prompt"], text);
        EXPECT_TRUE(Probe().WaitForWindowGone(prompt.window.hwnd, kTimeout));
        EXPECT_TRUE(Probe().Info(host.Window().hwnd)->enabled);
    }

    static bool WaitForPromptText(const RunningHost& host, const std::string& expected) {
        return WaitUntil([&] { return host.Fields()["prompt"] == expected; }, kTimeout);
    }
};

TEST_P(HostModalTest, TapsTypeIntoTheModalPromptAndAfterItClosesIntoTheMainWindow) {
    InstallFolder install(kHostGood);
    RunningHost host =
        RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle, "--prompt",
                                              "--prompt-owner", GetParam().owner},
                                     .keyLog = true});
    const Dialog first = ExpectPrompt(host);
    ASSERT_NE(first.window.hwnd, 0u);
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

    // Digits, then Tab, which moves the prompt's focus from its field to OK, where Enter
    // closes it.
    keypad.Tap(Input(), "1");
    keypad.Tap(Input(), "2");
    EXPECT_TRUE(WaitForPromptText(host, "12"))
        << "the prompt holds \"" << host.Fields()["prompt"] << "\"";
    ASSERT_NO_FATAL_FAILURE(TapBeyondTheWindow(Probe(), keypad, texts::kCampoSuccessivoCaption));
    EXPECT_TRUE(WaitUntil([&] { return Logged(host.KeyLog(), "WM_KEYUP", "0x0009", "prompt_ok"); },
                          kTimeout))
        << "Tab did not move the prompt's focus to OK";
    keypad.Tap(Input(), texts::kInvioCaption);
    ExpectPromptClosed(host, first, "12", "ok");

    keypad.Tap(Input(), "3");
    EXPECT_TRUE(host.WaitForFirstField("3", kTimeout))
        << "the main window's field holds \"" << host.FirstField() << "\"";

    // Opened again, from the main window's key this time, and closed with Esc.
    Probe().Post(host.Window().hwnd, kWmKeyDown, kVkF2, 0);
    const Dialog second = ExpectPrompt(host);
    ASSERT_NE(second.window.hwnd, 0u);
    keypad.Tap(Input(), "4");
    EXPECT_TRUE(WaitForPromptText(host, "4"))
        << "the prompt holds \"" << host.Fields()["prompt"] << "\"";
    keypad.Tap(Input(), texts::kEscCaption);
    ExpectPromptClosed(host, second, "4", "cancel");

    keypad.Tap(Input(), "5");
    EXPECT_TRUE(host.WaitForFirstField("35", kTimeout))
        << "the main window's field holds \"" << host.FirstField() << "\"";
    // Nothing of what went to the prompt reached the main window on the way.
    EXPECT_THAT(KeyDownsIn(host.KeyLog(), "codice"), ElementsAre("0x0033", "0x0035"));
    EXPECT_THAT(KeyDownsIn(host.KeyLog(), "prompt"),
                ElementsAre("0x0031", "0x0032", "0x0009", "0x0034", "0x001B"));
}

INSTANTIATE_TEST_SUITE_P(
    Owners, HostModalTest,
    ::testing::Values(OwnerCase{"OwnedByTheMainWindow", "main"},
                      OwnerCase{"OwnedByAHiddenApplicationWindow", "application"}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pulsello::e2e
