#include "e2e/harness/tap_session.h"

#include "e2e/harness/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace pulsello::e2e {

namespace {

constexpr const char* kHostClass = "OmbrivelaHostWindow";
constexpr const char* kKeyClass = "TAdvGlowButton";
constexpr const char* kCapsKeyCaption = "Bloc Maiusc";
constexpr const char* kFirstFieldKey = "codice";
constexpr std::uint32_t kWmNull = 0x0000;
constexpr std::uint32_t kWmLButtonDown = 0x0201;
constexpr std::uint32_t kWmLButtonUp = 0x0202;
constexpr std::uint64_t kMkLButton = 0x0001;
constexpr std::int64_t kKeyPoint = 0x00040004; // (4, 4) inside a key
constexpr Milliseconds kLatchTimeout = 10s;

// Every host window now open, hidden ones included; Start compares against this set so a host left
// from an earlier test is not taken for the new one.
std::set<Hwnd> HostWindows(WinProbe& probe) {
    std::set<Hwnd> windows;
    for (const WindowInfo& window : probe.Find(kHostClass, std::nullopt)) {
        windows.insert(window.hwnd);
    }
    return windows;
}

// Right and bottom edges lie outside, so a point at x == right belongs to the neighbour.
bool Contains(const Rect& rect, Point point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

// Edges may coincide: a key whose rectangle equals the window's counts as inside.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

PulselloCopy StartPulsello(WinProbe& probe, const std::filesystem::path& exe,
                           LaunchOptions options) {
    // Taken before the start so the wait can accept only an id absent from this set, not a copy
    // already running.
    const std::set<std::uint32_t> before = probe.ProcessIds(kPulselloExe);
    PulselloCopy copy{WineProcess::Start(exe, std::move(options))};
    const std::optional<std::uint32_t> pid =
        probe.WaitForNewProcess(kPulselloExe, before, kProgramStartTimeout);
    if (!pid) {
        throw std::runtime_error("Pulsello.exe did not start: " + copy.process.Log());
    }
    copy.pid = *pid;
    return copy;
}

std::optional<FirstSight> WaitForFirstSight(WinProbe& probe, std::uint32_t pid,
                                            Milliseconds timeout) {
    return WaitFor(
        [&]() -> std::optional<FirstSight> {
            // Dialogs are checked before keypads in every round, so a round that sees both reports
            // the dialog.
            std::vector<Dialog> dialogs = probe.Dialogs(pid);
            if (!dialogs.empty()) {
                return FirstSight{std::move(dialogs.front()), std::nullopt};
            }
            // Hidden keypad windows are passed over; only a visible one ends the wait.
            for (const WindowInfo& keypad : KeypadWindowsOf(probe, pid)) {
                if (keypad.visible) {
                    return FirstSight{std::nullopt, keypad};
                }
            }
            return std::nullopt;
        },
        timeout);
}

std::vector<WindowInfo> KeypadWindowsOf(WinProbe& probe, std::uint32_t pid) {
    std::vector<WindowInfo> keypads;
    for (const WindowInfo& window : probe.Find(kKeypadClass, std::nullopt)) {
        if (window.pid == pid) {
            keypads.push_back(window);
        }
    }
    return keypads;
}

std::vector<WindowInfo> VisibleWindowsOf(WinProbe& probe, std::uint32_t pid) {
    std::vector<WindowInfo> windows;
    for (const WindowInfo& window : probe.Find(std::nullopt, std::nullopt)) {
        if (window.pid == pid && window.visible) {
            windows.push_back(window);
        }
    }
    return windows;
}

RunningHost RunningHost::Start(WinProbe& probe, HostOptions options) {
    // The unique_ptr keeps the folder, with its report and key log, alive as long as the
    // RunningHost.
    auto folder = std::make_unique<InstallFolder>(options.variant, false);
    if (!folder->HasHost()) {
        throw std::runtime_error("RunningHost: " + std::string(options.variant) + " was not built");
    }
    const std::filesystem::path report = folder->File("report.txt");
    // Paths go in Wine's Z: form, since the host is a Windows program.
    std::vector<std::string> args{"--report", ToWindowsPath(report)};
    args.insert(args.end(), options.args.begin(), options.args.end());
    if (options.keyLog) {
        args.insert(args.end(), {"--keylog", ToWindowsPath(folder->File("keylog.txt"))});
    }

    const std::set<Hwnd> before = HostWindows(probe);
    WineProcess process = WineProcess::Start(folder->HostExe(), {.args = std::move(args)});
    std::optional<WindowInfo> window;
    WaitUntil(
        [&] {
            // Both must hold in the same round: the report exists and a visible host window
            // appeared that was not in `before`.
            if (!std::filesystem::exists(report)) {
                return false;
            }
            for (const WindowInfo& candidate : probe.Find(kHostClass, std::nullopt)) {
                if (before.count(candidate.hwnd) == 0 && candidate.visible) {
                    window = candidate;
                    return true;
                }
            }
            return false;
        },
        kProgramStartTimeout);
    if (!window) {
        throw std::runtime_error("the host did not come up: " + process.Log());
    }
    return RunningHost(std::move(folder), std::move(process), std::move(*window));
}

// Text after the first '=' is the value, so "codice=a=b" gives "a=b"; a later line with the same
// key overwrites an earlier one, and lines without '=' are skipped.
std::map<std::string, std::string> RunningHost::Fields() const {
    std::map<std::string, std::string> fields;
    std::ifstream in(Report(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return fields;
}

std::string RunningHost::FirstField() const {
    // operator[] on the temporary map yields an empty string when the report lacks the key.
    return Fields()[kFirstFieldKey];
}

bool RunningHost::WaitForFirstField(std::string_view expected, Milliseconds timeout) const {
    // Rereads the whole report on every check, so a field the host rewrites is seen.
    return WaitUntil([&] { return FirstField() == expected; }, timeout);
}

std::optional<int> RunningHost::Close(WinProbe& probe, Milliseconds timeout) {
    // Each of the two waits gets the whole `timeout`; only the process's exit code is returned.
    probe.Close(window_.hwnd);
    const std::optional<int> exitCode = process_.WaitForExit(timeout);
    probe.WaitForWindowGone(window_.hwnd, timeout);
    return exitCode;
}

const WindowInfo& RunningKeypad::Key(std::string_view caption) const {
    for (const WindowInfo& key : keys) {
        // The caption alone is not enough, since the hidden letter block holds twins; the key's
        // centre must also lie in the window.
        if (key.text == caption && Contains(window.rect, key.rect.Center())) {
            return key;
        }
    }
    throw std::runtime_error("the keypad shows no key \"" + std::string(caption) + "\"");
}

std::map<std::string, WindowInfo> RunningKeypad::ColumnKeys() const {
    std::map<std::string, WindowInfo> column;
    for (const WindowInfo& key : keys) {
        // Whole containment, not just the centre; a caption seen twice keeps the later key in
        // `keys` order.
        if (Contains(window.rect, key.rect)) {
            column[key.text] = key;
        }
    }
    return column;
}

void RunningKeypad::Tap(XInput& input, std::string_view caption) const {
    const Point centre = Key(caption).rect.Center();
    input.ClickAt(centre.x, centre.y);
}

void RunningKeypad::Refresh(WinProbe& probe) {
    // When the window cannot be read, the last known one is kept and its keys are still reread by
    // handle.
    if (const std::optional<WindowInfo> now = probe.Info(window.hwnd)) {
        window = *now;
    }
    keys.clear();
    for (const WindowInfo& child : probe.Children(window.hwnd)) {
        // Only glow-button children count as keys.
        if (child.className == kKeyClass) {
            keys.push_back(child);
        }
    }
}

RunningKeypad StartKeypad(WinProbe& probe, const std::filesystem::path& exe,
                          LaunchOptions options) {
    RunningKeypad keypad{StartPulsello(probe, exe, std::move(options))};
    const std::optional<FirstSight> sight = WaitForFirstSight(probe, keypad.pid);
    // Either nothing appeared in time or a dialog came first; in the second case the message
    // quotes the dialog's title and text.
    if (!sight || !sight->keypad) {
        const std::string instead = sight ? ", but the dialog \"" + sight->dialog->window.text +
                                                "\": \"" + sight->dialog->text + "\""
                                          : "";
        throw std::runtime_error("no keypad came up" + instead + ": " + keypad.process.Log());
    }
    keypad.window = *sight->keypad;
    // Once its thread has handled everything before this, the start-up has placed and shown
    // the window.
    WaitUntilIdle(probe, keypad.window.hwnd);
    keypad.Refresh(probe);
    return keypad;
}

void PressCapsKey(WinProbe& probe, RunningKeypad& keypad) {
    // Looks up by caption alone, without Key's inside-the-window check, since the Caps key lies
    // beyond the window.
    const auto key = [&](std::string_view caption) {
        return std::find_if(keypad.keys.begin(), keypad.keys.end(),
                            [&](const WindowInfo& k) { return k.text == caption; });
    };
    const auto capsKey = key(kCapsKeyCaption);
    const auto letterQ = key("q");
    ASSERT_NE(capsKey, keypad.keys.end());
    // A lowercase "q" exists only while Caps is off, so its absence means the key is latched
    // already.
    ASSERT_NE(letterQ, keypad.keys.end()) << "the Caps key is down already";
    // Press and release are posted at (4, 4) inside the key; the captions change later, so the
    // wait watches the q key's handle until it reads "Q".
    probe.Post(capsKey->hwnd, kWmLButtonDown, kMkLButton, kKeyPoint);
    probe.Post(capsKey->hwnd, kWmLButtonUp, 0, kKeyPoint);
    const Hwnd letter = letterQ->hwnd;
    ASSERT_TRUE(WaitUntil([&] { return probe.Text(letter) == "Q"; }, kLatchTimeout))
        << "the Caps key did not latch";
    // Rereads `keys`, so later lookups see the uppercase captions.
    keypad.Refresh(probe);
}

void WaitUntilIdle(WinProbe& probe, Hwnd window) {
    // One send waits the probe's few seconds; a start on a busy machine (Wine waits up to 2 s
    // for a window manager when the keypad hides the application window) can take longer, so
    // ask again until the start's own deadline.
    std::string lastError;
    const bool answered = WaitUntil(
        [&] {
            try {
                // WM_NULL does nothing, but a send returns only once the window's thread has taken
                // it, and so after everything queued before it.
                probe.Send(window, kWmNull, 0, 0);
                return true;
            } catch (const std::runtime_error& e) {
                lastError = e.what();
                return false;
            }
        },
        kProgramStartTimeout);
    if (!answered)
        throw std::runtime_error("the keypad never became idle: " + lastError);
}

bool WaitForKeypadRect(WinProbe& probe, const RunningKeypad& keypad, const Rect& expected,
                       Rect& last, Milliseconds timeout) {
    return WaitUntil(
        [&] {
            // `last` is written every round, so after a false return it holds the final rectangle
            // read.
            last = probe.WindowRect(keypad.window.hwnd);
            return last == expected;
        },
        timeout);
}

} // namespace pulsello::e2e
