/*
 * Runs the Wine fixture's setup, then skips when the suite's binaries are missing and fails while
 * an earlier Pulsello.exe still runs.
 */
#include "e2e/harness/pulsello_test.h"

#include "e2e/harness/tap_session.h"

namespace pulsello::e2e {

void PulselloTest::SetUp() {
    WineTest::SetUp();
    if (IsSkipped()) {
        return;
    }
    if (const std::string missing = MissingBinaries(required_); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    ASSERT_TRUE(
        WaitUntil([] { return Probe().ProcessIds(kPulselloExe).empty(); }, kProgramEndTimeout))
        << "a Pulsello.exe from before this test is still running";
}

} // namespace pulsello::e2e
