// The host version check through the real version-information calls, on the stand-in host
// executables that the build makes with different version resources.
#include "host/version_check.h"
#include "host/version_info_model.h"
#include "host/version_info_win32.h"
#include "win_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace pulsello {
namespace {

// Expected when the host executable is missing or has no readable version; kSecondMessage is
// expected when its build number is too old.
const std::string kFirstMessage = "Pulsello deve essere installato nella cartella di Ombrivela";
const std::string kSecondMessage = "Per poter usare Pulsello devi aggiornare Ombrivela";

struct Case {
    const char* variant; // executable in the build folder; nullptr: no host executable
    std::string text;
    // Zero wherever no version text is read.
    std::int32_t build;
    // Messages the dialog must record, in order; empty means CheckHostVersion accepts the host.
    std::vector<std::string> messages;
};

TEST(HostVersionOnWindows, EachStandInHostGetsItsBuildAndMessage) {
    // A last field prefixed with $ is read as hexadecimal (0x1BC = 444), and a leading blank
    // before the build is skipped; build 443 is refused while 444 passes.
    const Case cases[] = {
        {"ombrivela_good.exe", "v.2.1.0.450", 450, {}},
        {"ombrivela_old.exe", "v.1.0.0.443", 443, {kSecondMessage}},
        {"ombrivela_hex.exe", "v.1.0.0.$1BC", 444, {}},
        {"ombrivela_blank.exe", "v.1.0.0. 450", 450, {}},
        {"ombrivela_us.exe", "", 0, {kFirstMessage}},
        {"ombrivela_cp.exe", "", 0, {kFirstMessage}},
        {"ombrivela_noversion.exe", "", 0, {kFirstMessage}},
        {nullptr, "", 0, {kFirstMessage}},
    };
    const std::string buildFolder = test::HostVariantFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant ? c.variant : "no ombrivela.exe");
        // A fresh, empty folder for each case, so no copy from an earlier case can be found.
        test::TempFolder folder;
        if (c.variant) {
            ASSERT_TRUE(CopyFileA((buildFolder + c.variant).c_str(),
                                  (folder.Path() + "ombrivela.exe").c_str(), FALSE));
        }
        const std::string host = folder.Path() + "ombrivela.exe";

        // The source is rooted at the case's folder, so the host is looked for there.
        test::VersionSourceInFolder source(folder.Path());
        EXPECT_EQ(GetFileVersionText(source, host), c.text);
        EXPECT_EQ(GetBuildNumber(source, host), c.build);
        RecordingErrorDialog dialog;
        // True exactly when no message is expected.
        EXPECT_EQ(CheckHostVersion(source, dialog), c.messages.empty());
        EXPECT_EQ(dialog.shown, c.messages);
    }
}

TEST(HostVersionOnWindows, AGoodHostOnlyInTheCurrentFolderIsNotJudged) {
    test::TempFolder own;
    test::TempFolder elsewhere;
    ASSERT_TRUE(CopyFileA((test::HostVariantFolder() + "ombrivela_good.exe").c_str(),
                          (elsewhere.Path() + "ombrivela.exe").c_str(), FALSE));
    // Where the version calls find a bare file name.
    test::CurrentFolder current(elsewhere.Path());

    // The source points at the empty folder; finding the good copy in the current folder must not
    // count.
    test::VersionSourceInFolder source(own.Path());
    RecordingErrorDialog dialog;
    EXPECT_FALSE(CheckHostVersion(source, dialog));
    EXPECT_EQ(dialog.shown, std::vector<std::string>{kFirstMessage});
}

TEST(HostVersionOnWindows, EmptyFileNameReadsThisProgramsOwnExecutable) {
    Win32VersionInfoSource source;
    // An empty name reads this test program's own version resource, whose last field, 654, is the
    // build.
    EXPECT_EQ(GetFileVersionText(source, ""), "v.3.2.1.654");
    EXPECT_EQ(GetBuildNumber(source, ""), 654);
}

} // namespace
} // namespace pulsello
