// The program's end on an error that escapes its main sequence, with the real Pulsello.exe:
// a folder that cannot be made the current folder.
#include "common/texts.h"
#include "e2e/harness/message_boxes.h"
#include "e2e/harness/tap_session.h"
#include "e2e/harness/wine_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pulsello::e2e {
namespace {

using ::testing::MatchesRegex;

class FolderFailureTest : public WineTest {};

TEST_F(FolderFailureTest, UnenterableFolderEndsWithTheApplicationErrorBoxAndCode1) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostGood);
    InstallFolder install(kHostGood);
    // A folder whose path is longer than the platform accepts for a current folder; Linux
    // and Wine still start a program from it.
    std::filesystem::path deep = install.Dir();
    while (ToWindowsPath(deep).size() < 300) {
        deep /= "cartella-molto-lunga";
    }
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(install.PulselloExe(), deep / kPulselloExe);

    PulselloCopy failing = StartPulsello(Probe(), deep / kPulselloExe);
    const std::optional<Dialog> box = Probe().WaitForDialog(kProgramStartTimeout, failing.pid);
    ASSERT_TRUE(box.has_value()) << failing.process.Log();

    EXPECT_EQ(box->window.text, texts::kApplicationErrorCaption);
    EXPECT_EQ(box->window.owner, 0u);
    EXPECT_THAT(box->text, MatchesRegex("Exception EInOutError in module Pulsello\\.exe at "
                                        "[0-9A-F]{8}\\.\r\nI/O error 206\\.\r\n"));
    ASSERT_EQ(box->buttons.size(), 1u);
    EXPECT_EQ(box->buttons[0].text, "OK");
    EXPECT_TRUE(ShowsIconControl(*box));
    // Nothing but the box: no keypad window.
    for (const WindowInfo& window : VisibleWindowsOf(Probe(), failing.pid)) {
        EXPECT_EQ(window.hwnd, box->window.hwnd) << window.className;
    }

    // The failure comes before the single-instance guard: a normal copy started meanwhile
    // is not told that Pulsello is already running, and shows its keypad.
    WineProcess normal = WineProcess::Start(install.PulselloExe());
    const std::optional<WindowInfo> keypad =
        Probe().WaitForWindow(kKeypadClass, std::nullopt, kProgramStartTimeout);
    EXPECT_TRUE(keypad.has_value()) << normal.Log();
    for (const Dialog& dialog : Probe().Dialogs()) {
        EXPECT_NE(dialog.text, Cp1252ToUtf8(texts::kAlreadyRunning));
    }
    normal.Kill();

    Probe().PressButton(*box, "OK");
    EXPECT_EQ(failing.process.WaitForExit(kProgramEndTimeout), 1);
}

} // namespace
} // namespace pulsello::e2e
