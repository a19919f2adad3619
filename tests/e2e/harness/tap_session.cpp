#include "e2e/harness/tap_session.h"

#include "e2e/harness/paths.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace pulsello::e2e {

namespace {

constexpr const char* kHostClass = "OmbrivelaHostWindow";
constexpr const char* kKeypadClass = "TTastieraForm";
constexpr const char* kKeyClass = "TAdvGlowButton";
constexpr const char* kPulselloExe = "Pulsello.exe";
constexpr const char* kFirstFieldKey = "codice";
constexpr std::uint32_t kWmNull = 0x0000;

std::set<Hwnd> HostWindows(WinProbe& probe) {
    std::set<Hwnd> windows;
    for (const WindowInfo& window : probe.Find(kHostClass, std::nullopt)) {
        windows.insert(window.hwnd);
    }
    return windows;
}

bool Contains(const Rect& rect, Point point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}

} // namespace

RunningHost RunningHost::Start(WinProbe& probe, std::string_view variant,
                               std::vector<std::string> extraArgs) {
    auto folder = std::make_unique<InstallFolder>(variant, false);
    if (!folder->HasHost()) {
        throw std::runtime_error("RunningHost: " + std::string(variant) + " was not built");
    }
    const std::filesystem::path report = folder->File("report.txt");
    std::vector<std::string> args{"--report", ToWindowsPath(report)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());

    const std::set<Hwnd> before = HostWindows(probe);
    WineProcess process = WineProcess::Start(folder->HostExe(), {.args = std::move(args)});
    std::optional<WindowInfo> window;
    WaitUntil(
        [&] {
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
    return Fields()[kFirstFieldKey];
}

Rect RunningHost::FirstFieldRect(WinProbe& probe) const {
    for (const WindowInfo& child : probe.Children(window_.hwnd)) {
        if (child.className == "Edit" && child.visible) {
            return child.rect; // the fields come in tab order, the first one first
        }
    }
    throw std::runtime_error("the host shows no field");
}

bool RunningHost::WaitForFirstField(std::string_view expected, Milliseconds timeout) const {
    return WaitUntil([&] { return FirstField() == expected; }, timeout);
}

std::optional<int> RunningHost::Close(WinProbe& probe, Milliseconds timeout) {
    probe.Close(window_.hwnd);
    const std::optional<int> exitCode = process_.WaitForExit(timeout);
    probe.WaitForWindowGone(window_.hwnd, timeout);
    return exitCode;
}

const WindowInfo& RunningKeypad::Key(std::string_view caption) const {
    for (const WindowInfo& key : keys) {
        if (key.text == caption && Contains(window.rect, key.rect.Center())) {
            return key;
        }
    }
    throw std::runtime_error("the keypad shows no key \"" + std::string(caption) + "\"");
}

void RunningKeypad::RefreshKeys(WinProbe& probe) {
    keys.clear();
    for (const WindowInfo& child : probe.Children(window.hwnd)) {
        if (child.className == kKeyClass) {
            keys.push_back(child);
        }
    }
}

RunningKeypad StartKeypad(WinProbe& probe, const std::filesystem::path& exe,
                          LaunchOptions options) {
    const std::set<std::uint32_t> before = probe.ProcessIds(kPulselloExe);
    RunningKeypad keypad{WineProcess::Start(exe, std::move(options))};
    const std::optional<std::uint32_t> pid =
        probe.WaitForNewProcess(kPulselloExe, before, kProgramStartTimeout);
    if (!pid) {
        throw std::runtime_error("Pulsello.exe did not start: " + keypad.process.Log());
    }
    keypad.pid = *pid;
    std::string instead;
    const bool up = WaitUntil(
        [&] {
            for (const WindowInfo& window : probe.Find(kKeypadClass, std::nullopt)) {
                if (window.pid == keypad.pid && window.visible) {
                    keypad.window = window;
                    return true;
                }
            }
            for (const Dialog& dialog : probe.Dialogs(keypad.pid)) {
                instead = "the dialog \"" + dialog.window.text + "\": \"" + dialog.text + "\"";
                return true;
            }
            return false;
        },
        kProgramStartTimeout);
    if (!up || keypad.window.hwnd == 0) {
        throw std::runtime_error("no keypad came up" + (instead.empty() ? "" : ", but " + instead) +
                                 ": " + keypad.process.Log());
    }
    WaitUntilIdle(probe, keypad.window.hwnd);
    keypad.RefreshKeys(probe);
    return keypad;
}

void WaitUntilIdle(WinProbe& probe, Hwnd window) {
    probe.Send(window, kWmNull, 0, 0);
}

} // namespace pulsello::e2e
