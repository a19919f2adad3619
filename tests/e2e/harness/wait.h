// Waiting for a condition with a deadline: the only way e2e tests wait.
#pragma once

#include <chrono>
#include <optional>
#include <thread>
#include <type_traits>

namespace pulsello::e2e {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

inline constexpr Milliseconds kPollInterval = 50ms;

// Calls `done` until it returns true or `timeout` has passed; true when it succeeded. The
// condition is always asked at least once, and once more at the deadline.
template <class Predicate>
bool WaitUntil(Predicate&& done, Milliseconds timeout, Milliseconds interval = kPollInterval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
    }
}

// Calls `probe` (which returns a std::optional) until it returns a value or `timeout` has
// passed; returns the last result.
template <class Probe>
auto WaitFor(Probe&& probe, Milliseconds timeout, Milliseconds interval = kPollInterval)
    -> std::invoke_result_t<Probe&> {
    std::invoke_result_t<Probe&> result;
    WaitUntil(
        [&] {
            result = probe();
            return result.has_value();
        },
        timeout, interval);
    return result;
}

} // namespace pulsello::e2e
