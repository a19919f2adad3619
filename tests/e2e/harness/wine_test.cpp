/*
 * Base gtest fixture whose suite-wide probe and X input are created in SetUpTestSuite and dropped
 * in TearDownTestSuite. A missing winprobe binary is recorded instead of thrown, and each test's
 * SetUp then skips with that reason.
 */
#include "e2e/harness/wine_test.h"

#include <iostream>

namespace pulsello::e2e {

std::unique_ptr<WinProbe> WineTest::probe_;
std::unique_ptr<XInput> WineTest::input_;
std::string WineTest::setUpProblem_;

void WineTest::SetUpTestSuite() {
    setUpProblem_ = MissingBinaries({WinProbe::kBinary});
    if (!setUpProblem_.empty()) {
        return;
    }
    input_ = std::make_unique<XInput>(Wine().Display());
    probe_ = std::make_unique<WinProbe>();
}

void WineTest::TearDownTestSuite() {
    probe_.reset();
    input_.reset();
}

void WineTest::SetUp() {
    if (!setUpProblem_.empty()) {
        GTEST_SKIP() << setUpProblem_;
    }
}

void WineTest::TearDown() {
    // input_ stays null when suite setup stopped early, so there is no display to capture.
    if (!HasFailure() || input_ == nullptr) {
        return;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // A '/' in a parameterised test's name would otherwise turn into a subfolder in the path.
    for (char& c : name) {
        if (c == '/') {
            c = '_'; // parameterised tests
        }
    }
    const auto file = ArtifactDir() / (name + ".png");
    try {
        Screenshot(Wine().Display(), file);
        std::cout << "screenshot of the failure: " << file.string() << "\n";
    } catch (const std::exception& error) {
        std::cout << "no screenshot of the failure: " << error.what() << "\n";
    }
}

WinProbe& WineTest::Probe() {
    return *probe_;
}
XInput& WineTest::Input() {
    return *input_;
}

} // namespace pulsello::e2e
