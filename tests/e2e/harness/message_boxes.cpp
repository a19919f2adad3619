/*
 * Checks the keypad's message boxes for their text, title, icon and single OK button, and checks
 * that no further box comes up once the keypad's thread is idle. The two icon helpers find the
 * icon child by its control id, and the Expect helpers build on them with gtest checks.
 */
#include "e2e/harness/message_boxes.h"

#include "common/texts.h"
#include "e2e/harness/paths.h"

#include <gtest/gtest.h>

namespace pulsello::e2e {

namespace {

constexpr const char* kApplicationTitle = "Pulsello";
constexpr int kMessageBoxIconId = 1088;
constexpr std::uint32_t kStmGetIcon = 0x0171;
constexpr Milliseconds kBoxGoneTimeout = 10s;

} // namespace

bool HasIcon(WinProbe& probe, const Dialog& dialog) {
    for (const WindowInfo& child : dialog.children) {
        // All three conditions are needed, because visibility alone also holds for Wine's empty
        // control, so the width and the returned icon handle decide.
        if (child.id == kMessageBoxIconId && child.visible && child.rect.Width() > 0 &&
            probe.Send(child.hwnd, kStmGetIcon, 0, 0) != 0) {
            return true;
        }
    }
    return false;
}

bool ShowsIconControl(const Dialog& dialog) {
    bool shows = false;
    for (const WindowInfo& child : dialog.children) {
        shows = shows || (child.id == kMessageBoxIconId && child.visible);
    }
    return shows;
}

void ExpectHostNotRunningMessage(WinProbe& probe, const Dialog& message) {
    EXPECT_EQ(message.text, Cp1252ToUtf8(texts::kHostNotRunning));
    EXPECT_EQ(message.window.text, kApplicationTitle);
    EXPECT_FALSE(HasIcon(probe, message));
    ASSERT_EQ(message.buttons.size(), 1u);
    EXPECT_EQ(message.buttons[0].text, texts::kOkButton);
}

void ExpectWriteErrorBox(WinProbe& probe, const Dialog& box, const std::filesystem::path& file) {
    EXPECT_EQ(box.text, texts::kUnableToWriteTo + ToWindowsPath(file) + ".");
    EXPECT_EQ(box.window.text, kApplicationTitle);
    EXPECT_TRUE(HasIcon(probe, box));
    ASSERT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(box.buttons[0].text, texts::kOkButton);
}

void ExpectIdleWithoutDialog(WinProbe& probe, const RunningKeypad& keypad) {
    // Waiting first lets a box the keypad was about to show come up before Dialogs is listed, so
    // that the check does not pass too early.
    WaitUntilIdle(probe, keypad.window.hwnd);
    for (const Dialog& dialog : probe.Dialogs(keypad.pid)) {
        ADD_FAILURE() << "unexpected box \"" << dialog.window.text << "\": \"" << dialog.text
                      << "\"";
    }
}

void DismissAndExpectNoDialog(WinProbe& probe, const Dialog& box, const RunningKeypad& keypad) {
    // Waiting for the window to go keeps the idle check from reporting the box that was just
    // answered as an unexpected one.
    probe.PressButton(box, texts::kOkButton);
    ASSERT_TRUE(probe.WaitForWindowGone(box.window.hwnd, kBoxGoneTimeout))
        << "the box \"" << box.text << "\" stayed";
    ExpectIdleWithoutDialog(probe, keypad);
}

} // namespace pulsello::e2e
