// The program's start and end with the real Pulsello.exe beside the stand-in host: the
// single-instance guard, the host check's two refusals, the host looked for beside the
// program whatever the working folder, and the exit codes of every orderly end.
#include "common/texts.h"
#include "e2e/harness/wine_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace pulsello::e2e {
namespace {

using ::testing::IsEmpty;

constexpr const char* kPulsello = "Pulsello.exe";
constexpr const char* kHostGood = "ombrivela_good.exe";
constexpr const char* kHostOld = "ombrivela_old.exe";
constexpr const char* kKeypadClass = "TTastieraForm";
constexpr std::uint32_t kWmNull = 0x0000;
constexpr int kMessageBoxIconId = 1088;

// A first start in a fresh Wine session on a busy machine is slow; later ones take a second.
constexpr Milliseconds kStartTimeout = 60s;
constexpr Milliseconds kEndTimeout = 20s;

// One copy of Pulsello: the Wine process and the id Windows gave it.
struct Copy {
    WineProcess process;
    std::uint32_t pid = 0;
};

class StartupTest : public WineTest {
protected:
    void SetUp() override {
        WineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The guard lives as long as any copy does: one left over from an earlier test would
        // turn every start here into an "already running".
        ASSERT_TRUE(WaitUntil([] { return Probe().ProcessIds(kPulsello).empty(); }, kEndTimeout))
            << "a Pulsello.exe from before this test is still running";
    }

    static Copy Start(const std::filesystem::path& exe, LaunchOptions options = {}) {
        const std::set<std::uint32_t> before = Probe().ProcessIds(kPulsello);
        Copy copy{WineProcess::Start(exe, std::move(options))};
        const std::optional<std::uint32_t> pid =
            Probe().WaitForNewProcess(kPulsello, before, kStartTimeout);
        if (!pid) {
            throw std::runtime_error("Pulsello.exe did not start: " + copy.process.Log());
        }
        copy.pid = *pid;
        return copy;
    }

    // Until Windows itself has let go of the process (and so of its guard), not merely until
    // the Linux process is reaped.
    static bool WaitUntilEnded(const Copy& copy) {
        return WaitUntil([&] { return Probe().ProcessIds(kPulsello).count(copy.pid) == 0; },
                         kEndTimeout);
    }

    // Keypad windows of one process, hidden ones included.
    static std::vector<WindowInfo> KeypadsOf(std::uint32_t pid) {
        std::vector<WindowInfo> keypads;
        for (const WindowInfo& window : Probe().Find(kKeypadClass, std::nullopt)) {
            if (window.pid == pid) {
                keypads.push_back(window);
            }
        }
        return keypads;
    }

    static std::vector<Hwnd> VisibleWindowsOf(std::uint32_t pid) {
        std::vector<Hwnd> windows;
        for (const WindowInfo& window : Probe().Find(std::nullopt, std::nullopt)) {
            if (window.pid == pid && window.visible) {
                windows.push_back(window.hwnd);
            }
        }
        return windows;
    }

    // What a start comes to first: a dialog of its own or its visible keypad. Waiting for
    // either keeps a start that went the wrong way from costing the whole time-out.
    struct FirstSight {
        std::optional<Dialog> dialog;
        std::optional<WindowInfo> keypad;
    };

    static std::optional<FirstSight> WaitForFirstSight(const Copy& copy) {
        return WaitFor(
            [&]() -> std::optional<FirstSight> {
                std::vector<Dialog> dialogs = Probe().Dialogs(copy.pid);
                if (!dialogs.empty()) {
                    return FirstSight{std::move(dialogs.front()), std::nullopt};
                }
                for (const WindowInfo& keypad : KeypadsOf(copy.pid)) {
                    if (keypad.visible) {
                        return FirstSight{std::nullopt, keypad};
                    }
                }
                return std::nullopt;
            },
            kStartTimeout);
    }

    // The keypad of an accepted start, which no dialog came before.
    static std::optional<WindowInfo> ExpectKeypad(Copy& copy) {
        const std::optional<FirstSight> sight = WaitForFirstSight(copy);
        if (!sight) {
            ADD_FAILURE() << "neither the keypad nor a dialog appeared: " << copy.process.Log();
            return std::nullopt;
        }
        if (sight->dialog) {
            ADD_FAILURE() << "a dialog instead of the keypad: \"" << sight->dialog->window.text
                          << "\": \"" << sight->dialog->text << "\"";
        }
        return sight->keypad;
    }

    // The error dialog that ends a start, shown before any keypad window exists.
    static std::optional<Dialog> ExpectRefusal(Copy& copy, const char* text) {
        const std::optional<FirstSight> sight = WaitForFirstSight(copy);
        if (!sight) {
            ADD_FAILURE() << "neither the dialog nor the keypad appeared: " << copy.process.Log();
            return std::nullopt;
        }
        if (sight->keypad) {
            ADD_FAILURE() << "the keypad instead of the dialog \"" << Cp1252ToUtf8(text) << "\"";
            return std::nullopt;
        }
        ExpectErrorDialog(*sight->dialog, text);
        EXPECT_THAT(KeypadsOf(copy.pid), IsEmpty());
        EXPECT_EQ(VisibleWindowsOf(copy.pid), std::vector<Hwnd>{sight->dialog->window.hwnd});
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

    // Returns once the keypad's thread has handled everything before this call: the start-up
    // work that places and shows the window is done.
    static void WaitUntilIdle(const WindowInfo& keypad) {
        Probe().Send(keypad.hwnd, kWmNull, 0, 0);
    }

    // The error dialog of the start-up: no owner, caption "Error", the error icon, the
    // Windows-1252 text read back through the Unicode API, and a single OK.
    static void ExpectErrorDialog(const Dialog& dialog, const char* text) {
        EXPECT_EQ(dialog.window.text, texts::kErrorDialogCaption);
        EXPECT_EQ(dialog.text, Cp1252ToUtf8(text));
        EXPECT_EQ(dialog.window.owner, 0u);
        bool hasIcon = false;
        for (const WindowInfo& child : dialog.children) {
            hasIcon = hasIcon || (child.id == kMessageBoxIconId && child.visible);
        }
        EXPECT_TRUE(hasIcon);
        ASSERT_EQ(dialog.buttons.size(), 1u);
        EXPECT_EQ(dialog.buttons[0].text, texts::kOkButton);
    }

    // A copy that the host check refuses shows `refusal` and nothing else, never creates its
    // keypad, and ends with 0 once the dialog is closed; an accepted copy shows its keypad.
    static void ExpectHostJudgement(Copy& copy, const char* refusal) {
        if (refusal == nullptr) {
            ExpectKeypad(copy);
            return;
        }
        const std::optional<Dialog> dialog = ExpectRefusal(copy, refusal);
        ASSERT_TRUE(dialog.has_value());
        Probe().PressButton(*dialog, texts::kOkButton);
        EXPECT_EQ(copy.process.WaitForExit(kEndTimeout), 0) << copy.process.Log();
    }
};

TEST_F(StartupTest, SecondCopyWhileOneRunsReportsItAndLeavesTheFirstUndisturbed) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood);
    InstallFolder install(kHostGood);
    Copy first = Start(install.PulselloExe());
    const std::optional<WindowInfo> keypad = ExpectKeypad(first);
    ASSERT_TRUE(keypad.has_value());
    WaitUntilIdle(*keypad);
    const std::string firstBefore = WindowsSnapshot(first.pid);

    Copy second = Start(install.PulselloExe());
    const std::optional<Dialog> dialog = ExpectRefusal(second, texts::kAlreadyRunning);
    ASSERT_TRUE(dialog.has_value());
    // The running copy is not told anything.
    EXPECT_THAT(Probe().Dialogs(first.pid), IsEmpty());

    Probe().PressButton(*dialog, texts::kOkButton);
    EXPECT_EQ(second.process.WaitForExit(kEndTimeout), 0) << second.process.Log();

    ASSERT_TRUE(first.process.IsRunning()) << first.process.Log();
    WaitUntilIdle(*keypad);
    EXPECT_EQ(WindowsSnapshot(first.pid), firstBefore);
    EXPECT_THAT(Probe().Dialogs(first.pid), IsEmpty());
}

TEST_F(StartupTest, SecondCopyWhileTheFirstShowsTheHostCheckDialogReportsAlreadyRunning) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostOld);
    InstallFolder install(kHostOld);
    Copy first = Start(install.PulselloExe());
    const std::optional<Dialog> firstDialog = ExpectRefusal(first, texts::kHostTooOld);
    ASSERT_TRUE(firstDialog.has_value());

    // The guard is taken before the host is judged, so this copy never gets to judge it.
    Copy second = Start(install.PulselloExe());
    const std::optional<Dialog> secondDialog = ExpectRefusal(second, texts::kAlreadyRunning);
    ASSERT_TRUE(secondDialog.has_value());
    Probe().PressButton(*secondDialog, texts::kOkButton);
    EXPECT_EQ(second.process.WaitForExit(kEndTimeout), 0) << second.process.Log();

    // The first copy still waits on its own dialog, and ends as a refusal does.
    const std::vector<Dialog> stillShown = Probe().Dialogs(first.pid);
    ASSERT_EQ(stillShown.size(), 1u);
    EXPECT_EQ(stillShown[0].window.hwnd, firstDialog->window.hwnd);
    EXPECT_EQ(stillShown[0].text, Cp1252ToUtf8(texts::kHostTooOld));
    Probe().PressButton(stillShown[0], texts::kOkButton);
    EXPECT_EQ(first.process.WaitForExit(kEndTimeout), 0) << first.process.Log();
}

TEST_F(StartupTest, ClosingTheKeypadEndsTheRunWithCode0AndANewStartProceeds) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood);
    InstallFolder install(kHostGood);
    Copy first = Start(install.PulselloExe());
    const std::optional<WindowInfo> keypad = ExpectKeypad(first);
    ASSERT_TRUE(keypad.has_value());
    WaitUntilIdle(*keypad);

    // The system's close request, as a user's close would send it.
    Probe().Close(keypad->hwnd);
    const std::optional<int> exitCode = first.process.WaitForExit(kEndTimeout);
    EXPECT_EQ(exitCode, 0) << first.process.Log();
    if (!exitCode) {
        first.process.Kill(); // so that the rest can still show whether the guard is freed
    }
    EXPECT_TRUE(Probe().WaitForWindowGone(keypad->hwnd, kEndTimeout));
    ASSERT_TRUE(WaitUntilEnded(first));

    Copy next = Start(install.PulselloExe());
    ExpectHostJudgement(next, nullptr);
}

TEST_F(StartupTest, AfterACopyWasKilledANewStartProceeds) {
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood);
    InstallFolder install(kHostGood);
    Copy first = Start(install.PulselloExe());
    const std::optional<WindowInfo> keypad = ExpectKeypad(first);
    ASSERT_TRUE(keypad.has_value());
    WaitUntilIdle(*keypad);

    // Killed while it holds the guard: it never closes its handle itself.
    first.process.Kill();
    ASSERT_TRUE(WaitUntilEnded(first));

    Copy next = Start(install.PulselloExe());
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
    PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, kHostGood, kHostOld);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        InstallFolder install(c.hostBesideProgram);
        InstallFolder workingFolder(c.hostInWorkingFolder, false);
        ASSERT_EQ(install.HasHost(), *c.hostBesideProgram != '\0');
        ASSERT_TRUE(workingFolder.HasHost());

        Copy copy = Start(install.PulselloExe(), {.workingDir = workingFolder.Dir()});
        ExpectHostJudgement(copy, c.refusal);
        copy.process.Kill();
        ASSERT_TRUE(WaitUntilEnded(copy));
    }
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
        PULSELLO_E2E_REQUIRE_BINARIES(kPulsello);
    } else {
        PULSELLO_E2E_REQUIRE_BINARIES(kPulsello, row.variant);
    }
    InstallFolder install(row.variant);
    ASSERT_EQ(install.HasHost(), *row.variant != '\0');

    Copy copy = Start(install.PulselloExe());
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
