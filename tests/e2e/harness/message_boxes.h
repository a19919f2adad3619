// The keypad's message boxes, checked the same way wherever a test meets one.
#pragma once

#include "e2e/harness/tap_session.h"
#include "e2e/harness/winprobe_client.h"

#include <filesystem>

namespace pulsello::e2e {

// The box's icon control holds an icon and shows it. (Wine keeps the control in a box without
// an icon, empty and of no size.)
bool HasIcon(WinProbe& probe, const Dialog& dialog);
// The box's icon control shows; says nothing of what it holds, which HasIcon asks.
bool ShowsIconControl(const Dialog& dialog);

// The message of a tap that finds no host: the text read back through the Unicode API, the
// application title, no icon, one OK. Fatal when the buttons are not one OK.
void ExpectHostNotRunningMessage(WinProbe& probe, const Dialog& message);

// The error box of a failed position-file write: the error's text and a full stop, the
// application title, the error icon, one OK. Fatal when the buttons are not one OK.
void ExpectWriteErrorBox(WinProbe& probe, const Dialog& box, const std::filesystem::path& file);

// Waits until the keypad's thread has handled everything sent or posted before, so that a box
// it was about to show would be up, and expects none.
void ExpectIdleWithoutDialog(WinProbe& probe, const RunningKeypad& keypad);

// Presses the box's OK, waits until the box has gone, then as ExpectIdleWithoutDialog: what
// the keypad does once the box is answered shows no further box. Fatal when the box stays.
void DismissAndExpectNoDialog(WinProbe& probe, const Dialog& box, const RunningKeypad& keypad);

} // namespace pulsello::e2e
