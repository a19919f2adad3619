// The clock of the stand-in host's key log, in microseconds of QueryPerformanceCounter.
// The performance probe reads the same function, so its times and the log's compare directly.
#pragma once

#include <windows.h>

#include <cstdint>

namespace pulsello {

inline std::int64_t KeyLogMicroseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    const auto f = static_cast<std::uint64_t>(frequency.QuadPart);
    const auto c = static_cast<std::uint64_t>(counter.QuadPart);
    // Split so that the multiplication cannot overflow after a long uptime.
    return static_cast<std::int64_t>(c / f * 1000000u + c % f * 1000000u / f);
}

} // namespace pulsello
