// The keypad on a screen at another scale: the real Pulsello.exe beside the stand-in host in a
// Wine prefix whose screen DPI (LogPixels) is given by PULSELLO_DPI. Every design value is
// scaled: the keypad's place and size, its keys, its collapsed size and the snapping distance.
// ctest runs this suite once for each of 120, 144 and 192 DPI, each in a Wine state of its own.
#include "common/scale.h"
#include "common/texts.h"
#include "e2e/harness/files.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"
#include "keypad/layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace pulsello::e2e {
namespace {

constexpr Milliseconds kTimeout = 10s;

int ScreenDpi() {
    const char* dpi = std::getenv("PULSELLO_DPI");
    return dpi != nullptr ? std::atoi(dpi) : kDesignDpi;
}

// The screen that usually comes with each scale, so that the keypad fits below its start.
const char* ScreenFor(int dpi) {
    switch (dpi) {
    case 144:
        return "2560x1440";
    case 192:
        return "3840x2160";
    default:
        return "1920x1080";
    }
}

class DpiScalesTest : public PulselloTest {
protected:
    DpiScalesTest() : PulselloTest({kPulselloExe, kHostGood}) {}

    static void SetUpTestSuite() {
        // A Wine state of this DPI's own, before anything starts one: the prefix's server reads
        // the DPI when it starts, and the display's size is fixed when it does.
        const std::string dpi = std::to_string(ScreenDpi());
        const auto state = ArtifactDir().parent_path() / ("wine-dpi" + dpi);
        setenv("PULSELLO_WINE_STATE", state.c_str(), 1);
        setenv("PULSELLO_SCREEN", ScreenFor(ScreenDpi()), 1);
        PulselloTest::SetUpTestSuite();
    }

    static void TearDownTestSuite() {
        PulselloTest::TearDownTestSuite();
        // This DPI's display and server are of no use to any other suite.
        WineEnvironment::Stop();
    }

    static int S(int designPixels) { return Scale(designPixels, ScreenDpi()); }

    static Rect KeypadRect(const RunningKeypad& keypad) {
        return Probe().WindowRect(keypad.window.hwnd);
    }

    static bool WaitForRect(const RunningKeypad& keypad, const Rect& expected, Rect& last) {
        return WaitForKeypadRect(Probe(), keypad, expected, last, kTimeout);
    }
};

TEST_F(DpiScalesTest, StartsScaledAtTheRightEdgeAndTapsTypeAtTheScaledKeys) {
    ASSERT_NE(ScreenDpi(), kDesignDpi) << "run with PULSELLO_DPI set (ctest does)";
    InstallFolder install(kHostGood);
    RunningHost host = RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle}});
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());

    const Point screen = Probe().ScreenSize();
    ASSERT_EQ(Probe().WorkArea().right, screen.x);
    const Rect expected{screen.x - S(50), S(55), screen.x, S(55) + S(kFormClientHeight) + 2};
    EXPECT_EQ(keypad.window.rect, expected) << Describe(keypad.window.rect);

    // Each key of the column where the design puts it, scaled, on the client area.
    const Rect client = Probe().ClientRect(keypad.window.hwnd);
    const auto column = keypad.ColumnKeys();
    EXPECT_EQ(column.size(), 16u);
    for (const KeyLayout& row : KeypadKeys()) {
        if (S(row.left + row.width) > S(48)) {
            continue; // beyond the column
        }
        SCOPED_TRACE(std::string(row.name));
        const auto key = column.find(std::string(row.caption));
        ASSERT_NE(key, column.end());
        const Rect want{client.left + S(row.left), client.top + S(row.top),
                        client.left + S(row.left + row.width),
                        client.top + S(row.top + row.height)};
        EXPECT_EQ(key->second.rect, want) << Describe(key->second.rect);
    }

    // Real taps at the keys' centres type what they show.
    for (const char* caption : {"1", "2", "3", ",", "5"}) {
        keypad.Tap(Input(), caption);
    }
    EXPECT_TRUE(host.WaitForFirstField("123,5", kTimeout))
        << "the field holds \"" << host.FirstField() << "\"";

    const auto screenshot =
        ArtifactDir() / ("keypad_at_" + std::to_string(ScreenDpi()) + "_dpi.png");
    Screenshot(Wine().Display(), screenshot);
    std::cout << "screenshot of the keypad at " << ScreenDpi() << " DPI: " << screenshot.string()
              << "\n";
}

TEST_F(DpiScalesTest, CollapsesToTheScaledSizeAndSnapsAtTheScaledDistance) {
    InstallFolder install(kHostGood);
    RunningHost host = RunningHost::Start(Probe(), {.args = {"--title", texts::kHostWindowTitle}});
    RunningKeypad keypad = StartKeypad(Probe(), install.PulselloExe());
    const Rect expanded = keypad.window.rect;
    const Point minMax = keypad.ColumnKeys().at("").rect.Center();

    Rect now;
    Input().ClickAt(minMax.x, minMax.y);
    EXPECT_TRUE(WaitForRect(
        keypad, Rect{expanded.left, expanded.top, expanded.left + S(50), expanded.top + S(41)},
        now))
        << Describe(now);
    Input().ClickAt(minMax.x, minMax.y);
    EXPECT_TRUE(WaitForRect(keypad, expanded, now)) << Describe(now);

    // Dragged by the background between the keys: as far from the left edge as the scaled
    // snapping distance it sticks to it; one pixel further it goes where it was taken.
    const struct {
        int left;
        int expectedLeft;
    } drags[] = {{S(20), 0}, {S(20) + 1, S(20) + 1}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.left);
        const Rect start = KeypadRect(keypad);
        const Rect client = Probe().ClientRect(keypad.window.hwnd);
        const Point grab{client.left + S(45), client.top + S(80)};
        const int top = S(100);
        Input().MouseMove(grab.x, grab.y);
        Input().MouseDown();
        Input().MouseMove(grab.x + drag.left - start.left, grab.y + top - start.top);
        Input().MouseUp();
        EXPECT_TRUE(WaitForRect(
            keypad,
            Rect{drag.expectedLeft, top, drag.expectedLeft + S(50), top + expanded.Height()}, now))
            << Describe(now);
    }

    // The position file holds where the window stands on the screen, in screen pixels.
    const Rect placed = KeypadRect(keypad);
    Probe().Close(keypad.window.hwnd);
    EXPECT_EQ(keypad.process.WaitForExit(kProgramEndTimeout), 0) << keypad.process.Log();
    const std::string written = ReadFile(install.File("Pulsello.ini"));
    EXPECT_EQ(ProfileValue(written, "Width"), std::to_string(placed.left)) << written;
    EXPECT_EQ(ProfileValue(written, "Top"), std::to_string(placed.top)) << written;
}

} // namespace
} // namespace pulsello::e2e
