// What tests that tap the real keypad and read what the host received have in common: the
// stand-in host started with its report, and a running keypad with its keys.
#pragma once

#include "e2e/harness/install_folder.h"
#include "e2e/harness/wait.h"
#include "e2e/harness/wine.h"
#include "e2e/harness/winprobe_client.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pulsello::e2e {

// A first start in a fresh Wine session on a busy machine is slow; later ones take a second.
inline constexpr Milliseconds kProgramStartTimeout = 60s;

// The stand-in host, a copy of one of its variants in a folder of its own, started with
// --report so that its fields can be read back.
class RunningHost {
public:
    // Starts the variant with `extraArgs` after --report and waits until the report exists,
    // which the host writes once its window is up. Throws, with the host's log, when it
    // does not come up.
    static RunningHost Start(WinProbe& probe, std::string_view variant = "ombrivela_good.exe",
                             std::vector<std::string> extraArgs = {});

    const WindowInfo& Window() const { return window_; }
    WineProcess& Process() { return process_; }
    std::uint32_t Pid() const { return window_.pid; }
    // Every field of the last report, by report key ("codice", "quantita", ...); empty when
    // the report cannot be read.
    std::map<std::string, std::string> Fields() const;
    // The field that has the focus at start, which taps type into.
    std::string FirstField() const;
    // Where the first field is on the screen.
    Rect FirstFieldRect(WinProbe& probe) const;
    // Waits until the first field reads `expected`; false at the deadline.
    bool WaitForFirstField(std::string_view expected, Milliseconds timeout) const;
    // Asks the window to close (WM_CLOSE) and waits for the process to end; its exit code.
    std::optional<int> Close(WinProbe& probe, Milliseconds timeout);

private:
    RunningHost(std::unique_ptr<InstallFolder> folder, WineProcess process, WindowInfo window)
        : folder_(std::move(folder)), process_(std::move(process)), window_(std::move(window)) {}
    std::filesystem::path Report() const { return folder_->File("report.txt"); }

    std::unique_ptr<InstallFolder> folder_;
    WineProcess process_;
    WindowInfo window_;
};

// A copy of Pulsello.exe whose keypad window is up.
struct RunningKeypad {
    WineProcess process;
    std::uint32_t pid = 0;
    WindowInfo window{};
    std::vector<WindowInfo> keys{}; // the glow buttons, hidden ones included

    // The key with this caption whose centre lies inside the window: the column's key, not
    // its twin in the hidden letter block. Throws when there is none.
    const WindowInfo& Key(std::string_view caption) const;
    // Reads the key captions again (the letter keys change case with the Caps key).
    void RefreshKeys(WinProbe& probe);
};

// Starts `exe` and waits for its visible keypad. Throws, naming what appeared instead (a
// dialog) or nothing, when no keypad comes up.
RunningKeypad StartKeypad(WinProbe& probe, const std::filesystem::path& exe,
                          LaunchOptions options = {});

// Returns once the window's thread has handled every message sent or posted before the call.
void WaitUntilIdle(WinProbe& probe, Hwnd window);

} // namespace pulsello::e2e
