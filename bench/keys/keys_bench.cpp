// Throughput of the key-sequence interpreter into a sink that only counts, and how its time
// grows with the length of the text (it must stay linear).
//
//   keys_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// "chars_per_second" is input characters per second; BM_LinearScaling's "ratio" is the time
// of a 16 MiB text over that of a 1 MiB text of the same mix, timed side by side.

#include "keys/key_event_sink.h"
#include "keys/send_keys.h"
#include "keys/us_layout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pulsello {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

class CountingKeySink final : public KeyEventSink {
public:
    void SendKeyEvent(VirtualKey vk, std::uint8_t scan, std::uint32_t flags) override {
        ++events;
        checksum += vk + scan + flags;
    }
    std::uint32_t ScanCodeOf(VirtualKey vk) override { return layout_.ScanCodeOf(vk); }
    ShiftedKey KeyOfChar(char c) override { return layout_.KeyOfChar(c); }
    void ToggleNumLock() override { ++toggles; }
    void PumpKeyboardMessages() override { ++pumps; }
    void ShowError(const char*) override { ++boxes; }

    std::uint64_t events = 0;
    std::uint64_t checksum = 0;
    std::uint64_t toggles = 0;
    std::uint64_t pumps = 0;
    std::uint64_t boxes = 0;

private:
    const UsLayout& layout_ = UsLayout::Instance();
};

// What the keypad and its users send: key captions, command keys, named keys with counts,
// modifiers alone and in groups, literal braces.
const std::vector<std::string> kSequences = {
    "1",
    "0",
    "10",
    ",",
    "{BS}",
    "{ENTER}",
    "{ESCAPE}",
    "(+{TAB})",
    "{TAB}",
    "(+a)",
    "q",
    "(+q)",
    "Prova 12,5",
    "^c",
    "%{F4}",
    "+{END}",
    "{PGDN 3}",
    "{{}x{}}",
    "~",
    "^%{DEL}",
    "{HOME}+{END}{DEL}",
    "Mario Rossi{TAB}3471234567{ENTER}",
};

// The sequences above run together, cut to exactly size bytes without leaving an open brace.
std::string MakeMixedText(std::size_t size) {
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        for (const std::string& sequence : kSequences) {
            if (text.size() + sequence.size() > size)
                break;
            text += sequence;
        }
        if (text.size() + kSequences.front().size() > size)
            break;
    }
    text.append(size - text.size(), 'a');
    return text;
}

void SetCharsPerSecond(benchmark::State& state, std::size_t charsPerIteration) {
    const double chars = static_cast<double>(charsPerIteration) * state.iterations();
    state.counters["chars_per_second"] = benchmark::Counter(chars, benchmark::Counter::kIsRate);
}

void BM_KeypadSequences(benchmark::State& state) {
    std::size_t chars = 0;
    for (const std::string& sequence : kSequences)
        chars += sequence.size();
    CountingKeySink sink;
    for (auto _ : state) {
        for (const std::string& sequence : kSequences)
            benchmark::DoNotOptimize(SendKeySequence(sequence, true, sink));
    }
    benchmark::DoNotOptimize(sink.checksum);
    SetCharsPerSecond(state, chars);
}
BENCHMARK(BM_KeypadSequences);

void RunText(benchmark::State& state, const std::string& text) {
    CountingKeySink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(SendKeySequence(text, true, sink));
    benchmark::DoNotOptimize(sink.checksum);
    SetCharsPerSecond(state, text.size());
    state.counters["events_per_char"] =
        static_cast<double>(sink.events) / static_cast<double>(text.size() * state.iterations());
}

void BM_MixedText(benchmark::State& state) {
    RunText(state, MakeMixedText(static_cast<std::size_t>(state.range(0)) * kMiB));
}
BENCHMARK(BM_MixedText)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// Brace constructs whose names run far past 20 characters: every character is still read
// once.
void BM_LongNames(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
    std::string text;
    const std::string unit = "{" + std::string(4000, 'x') + "}";
    while (text.size() + unit.size() <= size)
        text += unit;
    text.append(size - text.size(), 'a');
    RunText(state, text);
}
BENCHMARK(BM_LongNames)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// Braces that never close ("{x{x{x..."): the first one ends the call with "No Close" after
// a single scan to the end, however many follow.
void BM_NoClose(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMiB;
    std::string text;
    text.reserve(size);
    while (text.size() < size)
        text += "{x";
    RunText(state, text);
}
BENCHMARK(BM_NoClose)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// The 1 MiB and the 16 MiB text timed alternately in each iteration, so that both see the
// same machine load; a linear interpreter gives a ratio near 16.
void BM_LinearScaling(benchmark::State& state) {
    const std::string small = MakeMixedText(kMiB);
    const std::string large = MakeMixedText(16 * kMiB);
    CountingKeySink sink;
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SendKeySequence(small, true, sink));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SendKeySequence(large, true, sink));
        const auto t2 = std::chrono::steady_clock::now();
        smallSeconds += std::chrono::duration<double>(t1 - t0).count();
        largeSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    benchmark::DoNotOptimize(sink.checksum);
    state.counters["ratio"] = largeSeconds / smallSeconds;
    state.counters["chars_per_second"] = static_cast<double>(small.size() + large.size()) *
                                         state.iterations() / (smallSeconds + largeSeconds);
}
BENCHMARK(BM_LinearScaling)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pulsello

BENCHMARK_MAIN();
