// The base fixture of e2e tests: the shared Wine environment, one winprobe for the whole
// test suite, real X input, and a screenshot when a test fails.
#pragma once

#include "e2e/harness/install_folder.h"
#include "e2e/harness/paths.h"
#include "e2e/harness/wait.h"
#include "e2e/harness/winprobe_client.h"
#include "e2e/harness/wine.h"
#include "e2e/harness/x11.h"

#include <gtest/gtest.h>

#include <memory>

namespace pulsello::e2e {

class WineTest : public ::testing::Test {
protected:
    // Prepares the environment and starts the suite's probe, once per suite.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Skips the test, with the reason, when winprobe.exe was not built.
    void SetUp() override;
    // After a failure, saves a screenshot to ArtifactDir() and names it in the output.
    void TearDown() override;

    static WineEnvironment& Wine() { return WineEnvironment::Shared(); }
    static WinProbe& Probe();
    static XInput& Input();

private:
    static std::unique_ptr<WinProbe> probe_;
    static std::unique_ptr<XInput> input_;
    static std::string setUpProblem_;
};

} // namespace pulsello::e2e
