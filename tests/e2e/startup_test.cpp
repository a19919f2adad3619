// The program's start and end with the real Pulsello.exe beside the stand-in host: the
// single-instance guard, the host check's two refusals, the host looked for beside the
// program whatever the working folder, and the exit codes of every orderly end.
#include "common/texts.h"
#include "e2e/harness/message_boxes.h"
#include "e2e/harness/pulsello_test.h"
#include "e2e/harness/tap_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace pulsello::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

constexpr const char* kHostOld = "ombrivela_old.exe";

class StartupTest : public PulselloTest {
protected:
    // Until Windows itself has let go of the process (and so of its guard), not merely until
    // the Linux process is reaped.
    static bool WaitUntilEnded(const PulselloCopy& copy) {
        return WaitUntil([&] { return Probe().ProcessIds(kPulselloExe).count(copy.pid) == 0; },
                         kProgramEndTimeout);
    }

    // An accepted start shows its keypad, and no dialog comes before it.
    static void ExpectKeypad(PulselloCopy& copy) {
        const std::optional<FirstSight> sight = WaitForFirstSight(Probe(), copy.pid);
        if (!sight) {
            ADD_FAILURE() << "neither the keypad nor a dialog appeared: " << copy.process.Log();
        } else if (sight->dialog) {
            ADD_FAILURE() << "a dialog instead of the keypad: \"" << sight->dialog->window.text
                          << "\": \"" << sight->dialog->text << "\"";
        }
    }

    // The error dialog that ends a start, shown before any keypad window exists.
    static std::optional<Dialog> ExpectRefusal(PulselloCopy& copy, const char* text) {
        const std::optional<FirstSight> sight = WaitForFirstSight(Probe(), copy.pid);
        if (!sight) {
            ADD_FAILURE() << "neither the dialog nor the keypad appeared: " << copy.process.Log();
            return std::nullopt;
        }
        if (sight->keypad) {
            ADD_FAILURE() << "the keypad instead of the dialog \"" << Cp1252ToUtf8(text) << "\"";
            return std::nullopt;
        }
        ExpectErrorDialog(*sight->dialog, text);
        EXPECT_THAT(KeypadWindowsOf(Probe(), copy.pid), IsEmpty());
        EXPECT_THAT(VisibleWindowsOf(Probe(), copy.pid),
                    ElementsAre(Field(&WindowInfo::hwnd, sight->dialog->window.hwnd)));
        return sight->dialog;
    }

    // Every top-level window of a process with what a disturbance would change: whether it
    // exists, shows, stays on top, and where it stands.
    static std::string WindowsSnapshot(std::uint32_t pid) {
        std::ostringstream snapshot;
        for (const WindowInfo& window : Probe().Find(std::nullopt, std::nullopt)) {
            if (window.pid != pid) {
                continue;
            }
            snapshot << std::hex << window.hwnd << std::dec << " " << window.className
                     << (window.visible ? " visible" : " hidden")
                     << (window.topmost ? " topmost " : " ") << window.rect.left << ","
                     << window.rect.top << "," << window.rect.right << "," << window.rect.bottom
                     << "\n";
        }
        return snapshot.str();
    }

    // The error dialog of the start-up: no owner, caption "Error", the error icon, the
    // Windows-1252 text read back through the Unicode API, and a single OK.
    static void ExpectErrorDialog(const Dialog& dialog, const char* text) {
        EXPECT_EQ(dialog.window.text, texts::kErrorDialogCaption);
        EXPECT_EQ(dialog.text, Cp1252ToUtf8(text));
        EXPECT_EQ(dialog.window.owner, 0u);
        EXPECT_TRUE(ShowsIconControl(dialog));
        ASSERT_EQ(dialog.buttons.size(), 1u);
        EXPECT_EQ(dialog.buttons[0].text, texts::kOkButton);
    }

    // A copy that the host check refuses shows `refusal` and nothing else, never creates its
    // keypad, and ends with 0 once the dialog is closed; an accepted copy shows its keypad.
    static void ExpectHostJudgement(PulselloCopy& copy, const char* refusal) {
        if (refusal == nullptr) {
            ExpectKeypad(copy);
            return;
        }
        const std::optional<Dialog> dialog = ExpectRefusal(copy, refusal);
        ASSERT_TRUE(dialog.has_value());
        Probe().PressButton(*dialog, texts::kOkButton);
        EXPECT_EQ(copy.process.WaitForExit(kProgramEndTimeout), 0) << copy.process.Log();
    }
};

TEST_F(StartupTest, SecondCopyWhileOneRunsReportsItAndLeavesTheFirstUndisturbed) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostGood);
    InstallFolder install(kHostGood);
    RunningKeypad first = StartKeypad(Probe(), install.PulselloExe());
    const std::string firstBefore = WindowsSnapshot(first.pid);

    PulselloCopy second = StartPulsello(Probe(), install.PulselloExe());
    const std::optional<Dialog> dialog = ExpectRefusal(second, texts::kAlreadyRunning);
    ASSERT_TRUE(dialog.has_value());
    // The running copy is not told anything.
    EXPECT_THAT(Probe().Dialogs(first.pid), IsEmpty());

    Probe().PressButton(*dialog, texts::kOkButton);
    EXPECT_EQ(second.process.WaitForExit(kProgramEndTimeout), 0) << second.process.Log();

    ASSERT_TRUE(first.process.IsRunning()) << first.process.Log();
    ExpectIdleWithoutDialog(Probe(), first);
    EXPECT_EQ(WindowsSnapshot(first.pid), firstBefore);
}

TEST_F(StartupTest, SecondCopyWhileTheFirstShowsTheHostCheckDialogReportsAlreadyRunning) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostOld);
    InstallFolder install(kHostOld);
    PulselloCopy first = StartPulsello(Probe(), install.PulselloExe());
    const std::optional<Dialog> firstDialog = ExpectRefusal(first, texts::kHostTooOld);
    ASSERT_TRUE(firstDialog.has_value());

    // The guard is taken before the host is judged, so this copy never gets to judge it.
    PulselloCopy second = StartPulsello(Probe(), install.PulselloExe());
    const std::optional<Dialog> secondDialog = ExpectRefusal(second, texts::kAlreadyRunning);
    ASSERT_TRUE(secondDialog.has_value());
    Probe().PressButton(*secondDialog, texts::kOkButton);
    EXPECT_EQ(second.process.WaitForExit(kProgramEndTimeout), 0) << second.process.Log();

    // The first copy still waits on its own dialog, and ends as a refusal does.
    const std::vector<Dialog> stillShown = Probe().Dialogs(first.pid);
    ASSERT_EQ(stillShown.size(), 1u);
    EXPECT_EQ(stillShown[0].window.hwnd, firstDialog->window.hwnd);
    EXPECT_EQ(stillShown[0].text, Cp1252ToUtf8(texts::kHostTooOld));
    Probe().PressButton(stillShown[0], texts::kOkButton);
    EXPECT_EQ(first.process.WaitForExit(kProgramEndTimeout), 0) << first.process.Log();
}

TEST_F(StartupTest, ClosingTheKeypadEndsTheRunWithCode0AndANewStartProceeds) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostGood);
    InstallFolder install(kHostGood);
    RunningKeypad first = StartKeypad(Probe(), install.PulselloExe());

    // The system's close request, as a user's close would send it.
    Probe().Close(first.window.hwnd);
    const std::optional<int> exitCode = first.process.WaitForExit(kProgramEndTimeout);
    EXPECT_EQ(exitCode, 0) << first.process.Log();
    if (!exitCode) {
        first.process.Kill(); // so that the rest can still show whether the guard is freed
    }
    EXPECT_TRUE(Probe().WaitForWindowGone(first.window.hwnd, kProgramEndTimeout));
    ASSERT_TRUE(WaitUntilEnded(first));

    PulselloCopy next = StartPulsello(Probe(), install.PulselloExe());
    ExpectHostJudgement(next, nullptr);
}

TEST_F(StartupTest, AfterACopyWasKilledANewStartProceeds) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostGood);
    InstallFolder install(kHostGood);
    RunningKeypad first = StartKeypad(Probe(), install.PulselloExe());

    // Killed while it holds the guard: it never closes its handle itself.
    first.process.Kill();
    ASSERT_TRUE(WaitUntilEnded(first));

    PulselloCopy next = StartPulsello(Probe(), install.PulselloExe());
    ExpectHostJudgement(next, nullptr);
}

TEST_F(StartupTest, TheHostIsLookedForBesideTheProgramWhateverTheWorkingFolder) {
    struct Case {
        const char* description;
        const char* hostBesideProgram; // "" for none
        const char* hostInWorkingFolder;
        const char* refusal; // nullptr: accepted
    };
    // Each working folder holds a host that would give the other answer.
    const Case cases[] = {
        {"a good host beside, an old one in the working folder", kHostGood, kHostOld, nullptr},
        {"no host beside, a good one in the working folder", "", kHostGood,
         texts::kNotInHostFolder},
    };
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostGood, kHostOld);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        InstallFolder install(c.hostBesideProgram);
        InstallFolder workingFolder(c.hostInWorkingFolder, false);
        ASSERT_EQ(install.HasHost(), *c.hostBesideProgram != '\0');
        ASSERT_TRUE(workingFolder.HasHost());

        PulselloCopy copy =
            StartPulsello(Probe(), install.PulselloExe(), {.workingDir = workingFolder.Dir()});
        ExpectHostJudgement(copy, c.refusal);
        copy.process.Kill();
        ASSERT_TRUE(WaitUntilEnded(copy));
    }
}

TEST_F(StartupTest, AHostFoundOnlyOnTheSearchPathIsNotJudged) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, kHostGood);
    InstallFolder install("");
    InstallFolder onSearchPath(kHostGood, false);
    ASSERT_FALSE(install.HasHost());
    ASSERT_TRUE(onSearchPath.HasHost());

    // WINEPATH puts the folder on the program's PATH, where the version service looks for a
    // bare file name after the program's own folder.
    PulselloCopy copy = StartPulsello(Probe(), install.PulselloExe(),
                                      {.env = {{"WINEPATH", ToWindowsPath(onSearchPath.Dir())}}});
    ExpectHostJudgement(copy, texts::kNotInHostFolder);
}

struct HostCase {
    const char* name;
    const char* variant; // "" for no ombrivela.exe at all
    const char* refusal; // nullptr: accepted
};

// What a test listing shows for a row.
void PrintTo(const HostCase& row, std::ostream* out) {
    *out << (*row.variant == '\0' ? "no ombrivela.exe" : row.variant);
}

class HostCheckTest : public StartupTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostCheckTest, RefusesWithItsMessageOrShowsTheKeypad) {
    const HostCase& row = GetParam();
    if (*row.variant == '\0') {
        PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe);
    } else {
        PULSELLO_E2E_REQUIRE_BINARIES(kPulselloExe, row.variant);
    }
    InstallFolder install(row.variant);
    ASSERT_EQ(install.HasHost(), *row.variant != '\0');

    PulselloCopy copy = StartPulsello(Probe(), install.PulselloExe());
    ExpectHostJudgement(copy, row.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostCheckTest,
    ::testing::Values(HostCase{"NoHost", "", texts::kNotInHostFolder},
                      HostCase{"UsEnglishStringTable", "ombrivela_us.exe", texts::kNotInHostFolder},
                      HostCase{"UnicodeCodePage", "ombrivela_cp.exe", texts::kNotInHostFolder},
                      HostCase{"NoVersionResource", "ombrivela_noversion.exe",
                               texts::kNotInHostFolder},
                      HostCase{"Build443", kHostOld, texts::kHostTooOld},
                      HostCase{"HexadecimalBuild444", "ombrivela_hex.exe", nullptr},
                      HostCase{"BlankBeforeBuild450", "ombrivela_blank.exe", nullptr}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pulsello::e2e
