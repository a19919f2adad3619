// What tests that run the real keypad have in common: copies of Pulsello.exe started and
// told apart, the stand-in host started with its report, and a running keypad with its keys.
#pragma once

#include "e2e/harness/install_folder.h"
#include "e2e/harness/wait.h"
#include "e2e/harness/wine.h"
#include "e2e/harness/winprobe_client.h"
#include "e2e/harness/x11.h"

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
// An orderly end, and Windows letting go of the process after it.
inline constexpr Milliseconds kProgramEndTimeout = 20s;

inline constexpr const char* kKeypadClass = "TTastieraForm";

// One copy of Pulsello.exe: the Wine process and the id Windows gave it.
struct PulselloCopy {
    WineProcess process;
    std::uint32_t pid = 0;
};

// Starts `exe` and waits until Windows lists the new Pulsello.exe process. Throws, with the
// program's log, when none appears.
PulselloCopy StartPulsello(WinProbe& probe, const std::filesystem::path& exe,
                           LaunchOptions options = {});

// What a start comes to first: a dialog of its own or its visible keypad.
struct FirstSight {
    std::optional<Dialog> dialog;
    std::optional<WindowInfo> keypad;
};

// Waits for whichever comes first, so that a start that went the wrong way does not cost the
// whole time-out. A dialog counts first: a keypad shown beside one is no clean start. Nothing
// when neither appears in time.
std::optional<FirstSight> WaitForFirstSight(WinProbe& probe, std::uint32_t pid,
                                            Milliseconds timeout = kProgramStartTimeout);

// The keypad windows of one process, hidden ones included.
std::vector<WindowInfo> KeypadWindowsOf(WinProbe& probe, std::uint32_t pid);
// The top-level windows of one process that show.
std::vector<WindowInfo> VisibleWindowsOf(WinProbe& probe, std::uint32_t pid);

// What the stand-in host is started with.
struct HostOptions {
    std::string_view variant = kHostGood;
    std::vector<std::string> args{}; // after --report, e.g. {"--title", "..."}
    bool keyLog = false;             // also log its key messages to KeyLog()
};

// The stand-in host, a copy of one of its variants in a folder of its own, started with
// --report so that its fields can be read back.
class RunningHost {
public:
    // Starts the host and waits until the report exists, which the host writes once its
    // window is up. Throws, with the host's log, when it does not come up.
    static RunningHost Start(WinProbe& probe, HostOptions options = {});

    const WindowInfo& Window() const { return window_; }
    WineProcess& Process() { return process_; }
    std::uint32_t Pid() const { return window_.pid; }
    // Every field of the last report, by report key ("codice", "quantita", ...); empty when
    // the report cannot be read.
    std::map<std::string, std::string> Fields() const;
    // The field that has the focus at start, which taps type into.
    std::string FirstField() const;
    // Waits until the first field reads `expected`; false at the deadline.
    bool WaitForFirstField(std::string_view expected, Milliseconds timeout) const;
    // The key log, when the host was started with one: a line per key message.
    std::filesystem::path KeyLog() const { return folder_->File("keylog.txt"); }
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
struct RunningKeypad : PulselloCopy {
    WindowInfo window{};
    std::vector<WindowInfo> keys{}; // the glow buttons, hidden ones included

    // The key with this caption whose centre lies inside the window: the column's key, not
    // its twin in the hidden letter block. Throws when there is none.
    const WindowInfo& Key(std::string_view caption) const;
    // The keys wholly inside the window, by caption: the column a 50-pixel keypad shows
    // (PMinMax's caption is empty).
    std::map<std::string, WindowInfo> ColumnKeys() const;
    // Taps the key with real pointer input at its centre.
    void Tap(XInput& input, std::string_view caption) const;
    // Reads the window and its keys again: after a move, or after the Caps key changed the
    // letters' case.
    void Refresh(WinProbe& probe);
};

// Starts `exe` and waits for its visible keypad, and until its thread has handled the
// start-up's work. Throws, naming what appeared instead (a dialog) or nothing, when no keypad
// comes up.
RunningKeypad StartKeypad(WinProbe& probe, const std::filesystem::path& exe,
                          LaunchOptions options = {});

// Latches the keypad's Caps key and waits until the letter captions show it. Starting the
// keypad while the system's Caps Lock is on does not do it under Wine 8: a new thread's
// keyboard state starts cleared and follows only the keys that thread itself takes, so the
// keypad reads Caps Lock off at creation. The key lies beyond the window's 50 pixels, out of
// the pointer's reach, so its own window gets the press and release. A fatal failure when the
// keys are missing, the Caps key was down already or it does not latch.
void PressCapsKey(WinProbe& probe, RunningKeypad& keypad);

// Returns once the window's thread has handled every message sent or posted before the call.
void WaitUntilIdle(WinProbe& probe, Hwnd window);

// Waits until the keypad's window stands at `expected`; false at the deadline. `last` is the
// rectangle last read, for the failure message.
bool WaitForKeypadRect(WinProbe& probe, const RunningKeypad& keypad, const Rect& expected,
                       Rect& last, Milliseconds timeout);

} // namespace pulsello::e2e
