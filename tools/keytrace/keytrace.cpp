// keytrace [--pump] SEQUENCE
//
// Runs the key-sequence interpreter without sending anything and prints what it would do,
// one line per call: "key VK SCAN FLAGS", "numlock", "pump" (only with --pump), "box TEXT",
// then "result true|false" (exit 0) or "error TEXT" when the sequence raises an error
// (exit 2). SEQUENCE is taken byte for byte, as Windows-1252 text. Off Windows the
// US-English layout answers; on Windows, the active one.

#include "common/error.h"
#include "keys/recording_key_sink.h"
#include "keys/send_keys.h"

#ifdef _WIN32
#include "keys/key_event_sink_win32.h"

#include <fcntl.h>
#include <io.h>
#else
#include "keys/us_layout.h"
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitError = 2;

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintEffects(const pulsello::RecordingKeySink& sink) {
    for (const pulsello::KeyCall& call : sink.Effects())
        PrintLine(pulsello::FormatKeyCall(call));
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: no "\r\n" translation.
    _setmode(_fileno(stdout), _O_BINARY);
    const pulsello::ActiveKeyLayout layout;
#else
    const pulsello::UsLayout& layout = pulsello::UsLayout::Instance();
#endif

    int next = 1;
    bool pump = false;
    if (next < argc && std::strcmp(argv[next], "--pump") == 0) {
        pump = true;
        ++next;
    }
    if (argc - next != 1) {
        std::fputs("usage: keytrace [--pump] SEQUENCE\n", stderr);
        return kExitUsage;
    }

    pulsello::RecordingKeySink sink(layout);
    try {
        const bool result = pulsello::SendKeySequence(argv[next], pump, sink);
        PrintEffects(sink);
        PrintLine(result ? "result true" : "result false");
        return 0;
    } catch (const pulsello::Error& error) {
        PrintEffects(sink);
        PrintLine(std::string("error ") + error.what());
        return kExitError;
    }
}
