// The base fixture of e2e tests that run Pulsello.exe. The single-instance guard lives as long
// as any copy does, so a copy left over from an earlier test would turn every start here into
// an "already running": each test first waits until none is left.
#pragma once

#include "e2e/harness/wine_test.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pulsello::e2e {

class PulselloTest : public WineTest {
protected:
    // `required`: the Windows binaries that every test of the suite needs; without them each
    // test is skipped, with the reason. A test that needs others asks for them itself.
    explicit PulselloTest(std::initializer_list<std::string_view> required = {})
        : required_(required.begin(), required.end()) {}

    void SetUp() override;

private:
    std::vector<std::string> required_;
};

} // namespace pulsello::e2e
