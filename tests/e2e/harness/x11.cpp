/*
 * Drives real X input and screen captures by running the xdotool and `import` command-line tools
 * as child processes. Each call sets DISPLAY to the given display for the child only and waits up
 * to a fixed timeout. A nonzero exit becomes a std::runtime_error that carries the tool's output.
 * Run serves the commands whose arguments are known at the call site, prepending "xdotool". Key
 * builds its own argv because its key list is split at run time.
 */
#include "e2e/harness/x11.h"

#include "e2e/harness/subprocess.h"

#include <stdexcept>
#include <vector>

namespace pulsello::e2e {

XInput::XInput(std::string display) : display_(std::move(display)) {}

// Each string_view argument is copied into its own std::string after "xdotool", so the caller's
// temporaries need only live for this call.
void XInput::Run(std::initializer_list<std::string_view> args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // As the harness unit test shows, RunCommand throws std::runtime_error when the 30 s pass, so
    // a hung xdotool ends the test instead of stalling it.
    const CommandResult result = RunCommand(argv, {{"DISPLAY", display_}}, 30s);
    if (result.exitCode != 0) {
        // The full command, each argument followed by a space, goes into the message so a failure
        // shows exactly what was run.
        std::string command;
        for (const std::string& arg : argv) {
            command += arg + " ";
        }
        throw std::runtime_error("xdotool failed (" + command + "): " + result.output);
    }
}

void XInput::MouseMove(int x, int y) {
    // --sync would wait for a window manager's confirmation, which Xvfb without one
    // never sends.
    Run({"mousemove", std::to_string(x), std::to_string(y)});
}

void XInput::MouseDown(int button) {
    Run({"mousedown", std::to_string(button)});
}
void XInput::MouseUp(int button) {
    Run({"mouseup", std::to_string(button)});
}
void XInput::Click(int button) {
    Run({"click", std::to_string(button)});
}

void XInput::ClickAt(int x, int y, int button) {
    // Both actions run in one xdotool invocation, so there is one process and one round trip
    // instead of two.
    Run({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

// Splits at single spaces and drops empty pieces: "shift+Tab  Return" gives "shift+Tab" (start 0,
// end 9), skips the empty piece at start 10, then gives "Return" (start 11, end 17), and the loop
// ends at start 18.
void XInput::Key(std::string_view keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "30"};
    std::size_t start = 0;
    while (start < keys.size()) {
        auto end = keys.find(' ', start);
        if (end == std::string_view::npos) {
            end = keys.size();
        }
        if (end > start) {
            argv.emplace_back(keys.substr(start, end - start));
        }
        start = end + 1;
    }
    const CommandResult result = RunCommand(argv, {{"DISPLAY", display_}}, 30s);
    if (result.exitCode != 0) {
        throw std::runtime_error("xdotool key failed: " + result.output);
    }
}

void XInput::Type(std::string_view text) {
    // "--" ends xdotool's options, so text that begins with "-" is typed rather than read as an
    // option.
    Run({"type", "--delay", "30", "--", text});
}

void Screenshot(const std::string& display, const std::filesystem::path& file) {
    const CommandResult result =
        RunCommand({"import", "-window", "root", file.string()}, {{"DISPLAY", display}}, 60s);
    if (result.exitCode != 0) {
        throw std::runtime_error("screenshot failed: " + result.output);
    }
}

} // namespace pulsello::e2e
