// The keypad at work: the real Pulsello.exe beside the stand-in host under Wine, tapped with
// real pointer input on the keys' screen positions. What a tap typed is read back from the
// host's report and key log; the window's shape and place through winprobe.
#include "common/texts.h"
#include "e2e/harness/files.h"
#include "e2e/harness/message_boxes.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>

namespace pulsello::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kApplicationClass = "TApplication";

constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kWsBorder = 0x00800000;
constexpr std::uint32_t kWsDlgFrame = 0x00400000;
constexpr std::uint32_t kWsExLayered = 0x00080000;
constexpr std::uint32_t kLwaAlpha = 0x2;

// Design values of the running keypad, in pixels.
constexpr int kWidth = 50;
constexpr int kTop = 55;
constexpr int kCollapsedHeight = 41;
constexpr int kExpandedHeight = 661 + 2; // the designed client area inside a one-pixel border
// A point of the panel between the keys, in client coordinates: right of the key column.
constexpr Point kBackground{45, 80};

constexpr Milliseconds kTimeout = 10s;

// The key-downs of the host's key log, as "0xVVVV" virtual-key codes in their order.
std::vector<std::string> KeyDowns(const std::filesystem::path& keylog) {
    std::vector<std::string> keys;
    std::istringstream lines(ReadFile(keylog));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time, message, wParam;
        fields >> time >> message >> wParam;
        if (message == "WM_KEYDOWN" || message == "WM_SYSKEYDOWN") {
            keys.push_back(wParam);
        }
    }
    return keys;
}

std::string LastKeyDown(const std::filesystem::path& keylog) {
    const std::vector<std::string> keys = KeyDowns(keylog);
    return keys.empty() ? "(none)" : keys.back();
}

class KeypadTest : public PulselloTest {
protected:
    KeypadTest() : PulselloTest({kPulselloExe, kHostGood}) {}

    static Rect KeypadRect(const RunningKeypad& keypad) {
        return Probe().WindowRect(keypad.window.hwnd);
    }

    // Presses on the panel's background between the keys and moves the pointer by (dx, dy),
    // the button still down: the drag goes on until MouseUp.
    static void StartDrag(const RunningKeypad& keypad, int dx, int dy) {
        const Rect client = Probe().ClientRect(keypad.window.hwnd);
        const Point grab{client.left + kBackground.x, client.top + kBackground.y};
        Input().MouseMove(grab.x, grab.y);
        Input().MouseDown();
        Input().MouseMove(grab.x + dx, grab.y + dy);
    }

    // Drags the keypad by its background so that, followed exactly, its top-left corner
    // would come to (left, top).
    static void DragTo(const RunningKeypad& keypad, int left, int top) {
        const Rect start = KeypadRect(keypad);
        StartDrag(keypad, left - start.left, top - start.top);
        Input().MouseUp();
    }

    static bool WaitForRect(const RunningKeypad& keypad, const Rect& expected, Rect& last) {
        return WaitForKeypadRect(Probe(), keypad, expected, last, kTimeout);
    }
};

TEST_F(KeypadTest, StartsAtTheRightEdgeAndTapsTypeEveryColumnKeyIntoTheHost) {
    InstallFolder install(kHostGood);
    RunningHost host =
        RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle}, .keyLog = true});
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

    // A 50-pixel column flush with the work area's right edge, 55 from the top, topmost,
    // translucent, a pop-up with a thin border, and no taskbar button.
    const Point screen = Probe().ScreenSize();
    const Rect work = Probe().WorkArea();
    ASSERT_EQ(work.right, screen.x) << "a work area narrower than the screen";
    EXPECT_EQ(keypad.window.rect, (Rect{screen.x - kWidth, kTop, screen.x, kTop + kExpandedHeight}))
        << Describe(keypad.window.rect);
    EXPECT_TRUE(keypad.window.topmost);
    EXPECT_EQ(keypad.window.style & (kWsPopup | kWsBorder | kWsDlgFrame), kWsPopup | kWsBorder);
    EXPECT_NE(keypad.window.exStyle & kWsExLayered, 0u);
    const std::optional<LayeredInfo> layered = Probe().Layered(keypad.window.hwnd);
    ASSERT_TRUE(layered.has_value());
    EXPECT_EQ(layered->alpha, 210);
    EXPECT_EQ(layered->flags, kLwaAlpha);
    for (const WindowInfo& window : Probe().Find(kApplicationClass, std::nullopt)) {
        if (window.pid == keypad.pid) {
            EXPECT_EQ(keypad.window.owner, window.hwnd);
            EXPECT_FALSE(window.visible) << "the taskbar button's window shows";
        }
    }
    // PMinMax and the fifteen typing keys of the column, each whole inside the window.
    EXPECT_EQ(keypad.ColumnKeys().size(), 16u);

    // Each tap types into the field that has the focus in the host, whatever had it before.
    struct Step {
        const char* caption;
        const char* field;
    };
    const Step steps[] = {
        {"1", "1"},
        {"2", "12"},
        {"3", "123"},
        {"4", "1234"},
        {"5", "12345"},
        {"6", "123456"},
        {"7", "1234567"},
        {"8", "12345678"},
        {"9", "123456789"},
        {"0", "1234567890"},
        {"10", "123456789010"},
        {",", "123456789010,"},
        {texts::kCancellaCaption, "123456789010"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        keypad.Tap(Input(), step.caption);
        ASSERT_TRUE(host.WaitForFirstField(step.field, kTimeout))
            << "the field holds \"" << host.FirstField() << "\"";
    }

    // Enter and Esc reach the field without changing it; the host takes both.
    keypad.Tap(Input(), texts::kInvioCaption);
    EXPECT_TRUE(WaitUntil([&] { return LastKeyDown(host.KeyLog()) == "0x000D"; }, kTimeout))
        << "last key-down " << LastKeyDown(host.KeyLog());
    keypad.Tap(Input(), texts::kEscCaption);
    EXPECT_TRUE(WaitUntil([&] { return LastKeyDown(host.KeyLog()) == "0x001B"; }, kTimeout))
        << "last key-down " << LastKeyDown(host.KeyLog());
    EXPECT_EQ(host.FirstField(), "123456789010");
    EXPECT_TRUE(host.Process().IsRunning()) << "Esc closed the host";

    const auto screenshot = ArtifactDir() / "keypad_beside_host.png";
    Screenshot(Wine().Display(), screenshot);
    std::cout << "screenshot of the keypad beside the host: " << screenshot.string() << "\n";
}

TEST_F(KeypadTest, WithoutTheHostATapShowsOneMessageAndWithTheCapsKeyDownItTypesShifted) {
    InstallFolder install(kHostGood);
    // The host runs under another title, so the keypad cannot find it; it stays ready to
    // show whatever reaches it.
    RunningHost host =
        RunningHost::Start(Probe(), {.args = {"--title", "Gestionale"}, .keyLog = true});
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

    keypad.Tap(Input(), "5");
    const std::optional<Dialog> dialog = Probe().WaitForDialog(kTimeout, keypad.pid);
    ASSERT_TRUE(dialog.has_value()) << "no message for the missing host";
    // The plain message box, its text the Windows-1252 "è" read back as U+00E8.
    ASSERT_NO_FATAL_FAILURE(ExpectHostNotRunningMessage(Probe(), *dialog));
    EXPECT_EQ(dialog->text, "Ombrivela non \xC3\xA8 in esecuzione");
    EXPECT_EQ(Probe().Dialogs(keypad.pid).size(), 1u);
    // The tap showed nothing more. That it typed nothing shows in the key log below: keys it
    // sent would reach the host, the window active again once the box is gone, ahead of the
    // next tap's.
    ASSERT_NO_FATAL_FAILURE(DismissAndExpectNoDialog(Probe(), *dialog, keypad));

    // The Caps key latches, and the letters follow it.
    ASSERT_NO_FATAL_FAILURE(PressCapsKey(Probe(), keypad));

    // Under the host's own title the same tap now types, with Shift held: "(+5)".
    Probe().SetText(host.Window().hwnd, texts::kHostWindowTitle);
    keypad.Tap(Input(), "5");
    EXPECT_TRUE(host.WaitForFirstField("%", kTimeout))
        << "the field holds \"" << host.FirstField() << "\"";
    EXPECT_THAT(KeyDowns(host.KeyLog()), ElementsAre("0x0010", "0x0035"))
        << "nothing from the first tap, then Shift and 5";
    EXPECT_THAT(Probe().Dialogs(keypad.pid), IsEmpty());
}

TEST_F(KeypadTest, CollapsesSnapsWhenDraggedAndKeepsItsPlaceInTheIniOrStaysOpen) {
    InstallFolder install(kHostGood);
    // A folder where the position file should be: the first close cannot write it.
    const auto ini = install.File("Pulsello.ini");
    std::filesystem::create_directory(ini);
    RunningHost host = RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle}});
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());
    const Rect expanded = keypad.window.rect;
    const Rect collapsed{expanded.left, expanded.top, expanded.left + kWidth,
                         expanded.top + kCollapsedHeight};
    ASSERT_EQ(expanded.Height(), kExpandedHeight);
    const WindowInfo minMax = keypad.ColumnKeys().at("");

    // Collapse and expand, by PMinMax and by Esc while the keypad is active.
    struct Toggle {
        const char* what;
        std::function<void()> act;
        Rect expected;
    };
    const Toggle toggles[] = {
        {"PMinMax collapses",
         [&] { Input().ClickAt(minMax.rect.Center().x, minMax.rect.Center().y); }, collapsed},
        {"PMinMax expands",
         [&] { Input().ClickAt(minMax.rect.Center().x, minMax.rect.Center().y); }, expanded},
        {"Esc collapses",
         [&] {
             Probe().Activate(keypad.window.hwnd);
             Input().Key("Escape");
         },
         collapsed},
        {"Esc expands",
         [&] {
             Probe().Activate(keypad.window.hwnd);
             Input().Key("Escape");
         },
         expanded},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.what);
        toggle.act();
        Rect now;
        EXPECT_TRUE(WaitForRect(keypad, toggle.expected, now)) << Describe(now);
    }

    // Dragged by the background: 10 from the left edge it sticks to it; far from every edge
    // it goes exactly where it was taken.
    const int height = expanded.Height();
    const struct {
        const char* what;
        int left, top;
        Rect expected;
    } drags[] = {
        {"near the left edge", 10, 250, Rect{0, 250, kWidth, 250 + height}},
        {"far from the edges", 700, 300, Rect{700, 300, 700 + kWidth, 300 + height}},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.what);
        DragTo(keypad, drag.left, drag.top);
        Rect now;
        EXPECT_TRUE(WaitForRect(keypad, drag.expected, now)) << Describe(now);
    }
    const Rect placed = KeypadRect(keypad);

    // The first close cannot write its file: the error box, and the keypad stays, usable.
    Probe().Close(keypad.window.hwnd);
    const std::optional<Dialog> error = Probe().WaitForDialog(kTimeout, keypad.pid);
    ASSERT_TRUE(error.has_value()) << "no error box";
    ASSERT_NO_FATAL_FAILURE(ExpectWriteErrorBox(Probe(), *error, ini));
    ASSERT_NO_FATAL_FAILURE(DismissAndExpectNoDialog(Probe(), *error, keypad));
    ASSERT_TRUE(keypad.process.IsRunning()) << keypad.process.Log();
    EXPECT_EQ(KeypadRect(keypad), placed);
    EXPECT_TRUE(Probe().Info(keypad.window.hwnd)->visible);
    keypad.Refresh(Probe()); // the keys moved with the window
    keypad.Tap(Input(), "7");
    EXPECT_TRUE(host.WaitForFirstField("7", kTimeout))
        << "the field holds \"" << host.FirstField() << "\"";

    // Once the file can be written, a close writes where the window stands and ends the run,
    // even when it comes in the middle of a drag, whose loop takes the quit message the close
    // posts.
    std::filesystem::remove(ini);
    const Rect dragged{placed.left + 40, placed.top + 30, placed.right + 40, placed.bottom + 30};
    StartDrag(keypad, 40, 30);
    Rect now;
    EXPECT_TRUE(WaitForRect(keypad, dragged, now)) << Describe(now);
    Probe().Close(keypad.window.hwnd);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(ini); }, kTimeout))
        << "the close was not handled during the drag";
    Input().MouseUp();
    EXPECT_EQ(keypad.process.WaitForExit(kProgramEndTimeout), 0) << keypad.process.Log();
    const std::string written = ReadFile(ini);
    EXPECT_EQ(ProfileValue(written, "Width"), std::to_string(dragged.left)) << written;
    EXPECT_EQ(ProfileValue(written, "Top"), std::to_string(dragged.top)) << written;
    EXPECT_NE(written.find("[Pos]"), std::string::npos) << written;
}

} // namespace
} // namespace pulsello::e2e
