// The harness proven on real Windows programs under Wine: windows found by title, real
// pointer and keyboard input, texts read back through the Unicode API and through the
// stand-in host's report, a message box read and dismissed, exit codes and kills.
#include "common/texts.h"
#include "e2e/harness/files.h"
#include "e2e/harness/wine_test.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace pulsello::e2e {
namespace {

// The same name starts the fixture and finds its processes by image name.
constexpr const char* kFixture = "e2e_fixture.exe";
constexpr int kVkCapital = 0x14;

// Keeps only visible Edit children, in the order Children returns them; the tests pick fields by
// index in this order.
std::vector<WindowInfo> Edits(WinProbe& probe, Hwnd window) {
    std::vector<WindowInfo> edits;
    for (const WindowInfo& child : probe.Children(window)) {
        if (child.className == "Edit" && child.visible) {
            edits.push_back(child);
        }
    }
    return edits;
}

class HarnessTest : public WineTest {};

TEST_F(HarnessTest, TypesIntoTheHostAndReadsTheFieldBack) {
    PULSELLO_E2E_REQUIRE_BINARIES(kHostGood);
    InstallFolder folder(kHostGood, false);
    const auto report = folder.File("report.txt");
    WineProcess host =
        WineProcess::Start(folder.HostExe(), {.args = {"--report", ToWindowsPath(report)}});

    const std::optional<WindowInfo> window =
        Probe().WaitForWindow(std::nullopt, texts::kHostWindowTitle, 60s);
    ASSERT_TRUE(window.has_value()) << host.Log();
    EXPECT_EQ(window->text, "Ombrivela");
    const std::vector<WindowInfo> edits = Edits(Probe(), window->hwnd);
    ASSERT_GE(edits.size(), 2u);
    // The field that is clicked and typed into; every other field in the report must stay empty.
    const WindowInfo& field = edits[1];

    // The click uses the field's screen centre. The test waits for the focus before typing, so no
    // keystroke goes to another control.
    Input().ClickAt(field.rect.Center().x, field.rect.Center().y);
    ASSERT_TRUE(WaitUntil([&] { return Probe().Focus(window->hwnd).focus == field.hwnd; }, 10s))
        << "the click did not focus the field";
    Input().Type("12,5");

    EXPECT_TRUE(WaitUntil([&] { return Probe().Text(field.hwnd) == "12,5"; }, 10s))
        << "field shows \"" << Probe().Text(field.hwnd) << "\"";
    // The report names each field on a line: exactly the clicked one holds the text.
    std::string lastReport;
    // Each line scores 1 if its value is "12,5", 0 if empty, and 100 for any other text. A sum of
    // 1 therefore means exactly one filled field and all others empty: two matches give 2, and one
    // stray value gives at least 100. A line without '=' gives npos + 1 == 0, so the whole line
    // counts as its value.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The report is read again on each poll while the host may still be rewriting it; the
            // last read is kept for the failure message.
            lastReport = ReadFile(report);
            int filled = 0;
            std::istringstream lines(lastReport);
            for (std::string line; std::getline(lines, line);) {
                const std::string value = line.substr(line.find('=') + 1);
                filled += value == "12,5" ? 1 : value.empty() ? 0 : 100;
            }
            return filled == 1;
        },
        10s))
        << "report:\n"
        << lastReport;

    // Closing the main window must end the host with exit code 0 and remove that window.
    Probe().Close(window->hwnd);
    EXPECT_EQ(host.WaitForExit(20s), 0);
    EXPECT_TRUE(Probe().WaitForWindowGone(window->hwnd, 10s));
}

TEST_F(HarnessTest, ReadsAndDismissesAMessageBoxOfAKnownProcess) {
    PULSELLO_E2E_REQUIRE_BINARIES(kFixture);
    // The ids already running under this image name are taken first, so WaitForNewProcess returns
    // only the process started here.
    const std::set<std::uint32_t> before = Probe().ProcessIds(kFixture);
    WineProcess program = WineProcess::Start(WindowsBinary(kFixture), {.args = {"dialog"}});
    const std::optional<std::uint32_t> pid = Probe().WaitForNewProcess(kFixture, before, 60s);
    ASSERT_TRUE(pid.has_value()) << program.Log();

    // Only dialogs of that process count, so a box left by another program cannot be taken for
    // this one.
    const std::optional<Dialog> dialog = Probe().WaitForDialog(60s, *pid);
    ASSERT_TRUE(dialog.has_value()) << program.Log();
    EXPECT_EQ(dialog->window.className, "#32770");
    EXPECT_EQ(dialog->window.text, "Error");
    // Read through the Unicode API: the 1252 bytes 0xE8 and 0xE0 must arrive as U+00E8 and
    // U+00E0, which an ANSI round trip through a wrong code page would hide.
    EXPECT_EQ(dialog->text, "Pulsello \xC3\xA8 gi\xC3\xA0 in esecuzione");
    EXPECT_EQ(dialog->text, Cp1252ToUtf8(texts::kAlreadyRunning));
    ASSERT_EQ(dialog->buttons.size(), 1u);
    EXPECT_EQ(dialog->buttons[0].text, "OK");

    Probe().PressButton(*dialog, "OK");
    EXPECT_EQ(program.WaitForExit(20s), 100 + 1); // IDOK
    EXPECT_TRUE(Probe().WaitForWindowGone(dialog->window.hwnd, 10s));
}

TEST_F(HarnessTest, KillingAProgramRemovesItsWindows) {
    PULSELLO_E2E_REQUIRE_BINARIES(kFixture);
    WineProcess program =
        WineProcess::Start(WindowsBinary(kFixture), {.args = {"window", "Harness kill test"}});
    const std::optional<WindowInfo> window =
        Probe().WaitForWindow(std::nullopt, "Harness kill test", 60s);
    ASSERT_TRUE(window.has_value()) << program.Log();
    // Kill leaves the process gone at once, but Wine removes the window asynchronously, hence the
    // wait.
    program.Kill();
    EXPECT_FALSE(program.IsRunning());
    EXPECT_TRUE(Probe().WaitForWindowGone(window->hwnd, 20s));
}

TEST_F(HarnessTest, CapsLockFromXReachesTheWindowsKeyState) {
    PULSELLO_E2E_REQUIRE_BINARIES(kFixture);
    WineProcess program =
        WineProcess::Start(WindowsBinary(kFixture), {.args = {"window", "Harness caps test"}});
    const std::optional<WindowInfo> window =
        Probe().WaitForWindow(std::nullopt, "Harness caps test", 60s);
    ASSERT_TRUE(window.has_value()) << program.Log();
    const std::vector<WindowInfo> edits = Edits(Probe(), window->hwnd);
    ASSERT_FALSE(edits.empty());
    Input().ClickAt(edits[0].rect.Center().x, edits[0].rect.Center().y);
    // The edit is focused first so the window under test is the one that receives the keyboard
    // input.
    ASSERT_TRUE(WaitUntil([&] { return Probe().Focus(window->hwnd).focus == edits[0].hwnd; }, 10s));

    // The state is compared with its value before the press, since Caps Lock on the shared display
    // may already be on.
    const bool before = Probe().GetKeyState(kVkCapital, window->hwnd).toggled;
    Input().Key("Caps_Lock");
    const bool changed = WaitUntil(
        [&] { return Probe().GetKeyState(kVkCapital, window->hwnd).toggled != before; }, 10s);
    // The lock is restored before the result is checked, and the last wait confirms it is back
    // where it started.
    Input().Key("Caps_Lock"); // leave the shared display as it was
    EXPECT_TRUE(changed);
    EXPECT_TRUE(WaitUntil(
        [&] { return Probe().GetKeyState(kVkCapital, window->hwnd).toggled == before; }, 10s));
}

} // namespace
} // namespace pulsello::e2e
