/*
 * Client for the winprobe.exe helper, which runs under Wine and answers one text command per line
 * over stdin and stdout pipes. Command builds the line, waits up to kAnswerTimeout for a single
 * answer line, and splits an "ok" answer into tab-separated records of space-separated key=value
 * pairs. The helpers in the anonymous namespace turn those records into WindowInfo, Rect and
 * number values. Each typed query sends one command, and the Wait* methods repeat queries through
 * WaitFor or WaitUntil until a deadline. Every Command writes its line and reads the answer before
 * it returns, so answers pair up with commands in order.
 */
#include "e2e/harness/winprobe_client.h"

#include "common/ascii.h"
#include "e2e/harness/paths.h"
#include "e2e/harness/wine.h"
#include "winprobe/probe_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pulsello::e2e {

namespace {

// winprobe answers within its own 3-second send time-outs; this leaves room for a busy
// machine without letting a dead probe hang a test.
constexpr Milliseconds kAnswerTimeout = 20s;

std::string EscapeArgument(std::string_view text) {
    return winprobe::EscapeField(text);
}

// A value that the shared field codec cannot decode becomes a WinProbeError, like any other bad
// answer.
std::string Unescape(std::string_view text) {
    std::string out;
    if (!winprobe::UnescapeField(text, out)) {
        throw WinProbeError("winprobe sent a malformed text: " + std::string(text));
    }
    return out;
}

// Keeps empty parts and always yields at least one: "a,,b" gives a, empty, b, and "" gives one
// empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Tokens without '=' are dropped; for a repeated key the last one wins.
ProbeRecord ParseRecord(std::string_view text) {
    ProbeRecord record;
    for (const std::string_view pair : Split(text, ' ')) {
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos) {
            record[std::string(pair.substr(0, equals))] = Unescape(pair.substr(equals + 1));
        }
    }
    return record;
}

const std::string& Field(const ProbeRecord& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) {
        throw WinProbeError(std::string("winprobe answer lacks ") + key);
    }
    return found->second;
}

// Base 0 lets strtoull read the 0x-prefixed hex that Hex() writes as well as decimal; text that is
// not a number gives 0.
std::uint64_t Number(const ProbeRecord& record, const char* key) {
    return std::strtoull(Field(record, key).c_str(), nullptr, 0);
}

// Same as Number but signed, for values such as control ids that may be negative.
std::int64_t Signed(const ProbeRecord& record, const char* key) {
    return std::strtoll(Field(record, key).c_str(), nullptr, 0);
}

// atoi reads each comma-separated part, giving 0 for an unreadable one; "10,20,300,400" gives four
// ints.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string_view part : Split(text, ',')) {
        numbers.push_back(std::atoi(std::string(part).c_str()));
    }
    return numbers;
}

// The order is left, top, right, bottom; e.g. "0,0,640,480" has Width() 640 and Center()
// (320,240).
Rect ToRect(const std::string& text) {
    const std::vector<int> n = Numbers(text);
    if (n.size() != 4) {
        throw WinProbeError("bad rectangle " + text);
    }
    return {n[0], n[1], n[2], n[3]};
}

// Every key is required: a missing one throws from Field, so a record of another kind cannot pass
// as a window.
WindowInfo ToWindow(const ProbeRecord& record) {
    WindowInfo window;
    window.hwnd = Number(record, "hwnd");
    window.className = Field(record, "class");
    window.text = Field(record, "text");
    window.rect = ToRect(Field(record, "rect"));
    window.visible = Number(record, "visible") != 0;
    window.enabled = Number(record, "enabled") != 0;
    window.topmost = Number(record, "topmost") != 0;
    window.style = static_cast<std::uint32_t>(Number(record, "style"));
    window.exStyle = static_cast<std::uint32_t>(Number(record, "exstyle"));
    window.pid = static_cast<std::uint32_t>(Number(record, "pid"));
    window.tid = static_cast<std::uint32_t>(Number(record, "tid"));
    window.owner = Number(record, "owner");
    window.parent = Number(record, "parent");
    window.id = static_cast<int>(Signed(record, "id"));
    return window;
}

std::vector<WindowInfo> ToWindows(const std::vector<ProbeRecord>& records) {
    std::vector<WindowInfo> windows;
    for (const ProbeRecord& record : records) {
        windows.push_back(ToWindow(record));
    }
    return windows;
}

// Handles and messages go to the probe as uppercase hex, e.g. 255 becomes 0xFF.
std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// Drops every '&' of a mnemonic caption, so "&Yes" compares equal to "Yes"; a doubled "&&"
// vanishes entirely as well.
std::string WithoutAmpersands(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '&') {
            out += c;
        }
    }
    return out;
}

constexpr int kMessageBoxTextId = 0xFFFF;

} // namespace

// Compares exactly after the ampersands are dropped and returns the first match in child order.
std::optional<WindowInfo> Dialog::Button(std::string_view caption) const {
    for (const WindowInfo& button : buttons) {
        if (WithoutAmpersands(button.text) == caption) {
            return button;
        }
    }
    return std::nullopt;
}

WinProbe::WinProbe() {
    const std::filesystem::path exe = WindowsBinary(kBinary);
    if (!std::filesystem::is_regular_file(exe)) {
        throw WinProbeError(MissingBinaries({kBinary}));
    }
    const WineEnvironment& wine = WineEnvironment::Shared();
    ProcessOptions options;
    options.argv = {"wine", exe.string()};
    options.workingDir = exe.parent_path();
    options.env = wine.Variables();
    // The pipes carry commands and answers; anything else the process prints goes to this file in
    // ArtifactDir().
    options.outputFile = ArtifactDir() / "winprobe-stderr.log";
    options.pipeStdin = true;
    options.pipeStdout = true;
    process_ = Subprocess::Start(options);
    // Blocks until the probe's first answer, so a constructed WinProbe is known to respond;
    // silence for kAnswerTimeout throws.
    Command("ping");
}

WinProbe::~WinProbe() {
    try {
        Quit();
    } catch (...) {
        // A probe that does not answer any more is killed with its process below.
    }
}

void WinProbe::Quit() {
    if (!process_.IsRunning()) {
        return;
    }
    // Gives the probe 5 seconds to leave on its own before the process is killed.
    process_.WriteLine("quit");
    if (!process_.WaitForExit(5s)) {
        process_.Kill();
    }
}

std::vector<ProbeRecord> WinProbe::Command(std::string_view command,
                                           const std::vector<std::string>& args) {
    // Arguments are joined unchanged with single spaces; the typed methods escape free text with
    // EscapeArgument before passing it.
    std::string line(command);
    for (const std::string& arg : args) {
        line += ' ';
        line += arg;
    }
    process_.WriteLine(line);
    // Each answer is one line; no line within kAnswerTimeout is treated as a dead or stuck probe.
    const std::optional<std::string> answer = process_.ReadLine(kAnswerTimeout);
    if (!answer) {
        throw WinProbeError("winprobe did not answer: " + line);
    }
    // An error answer is "err", one separator, then the escaped message; substr(4) skips those
    // four characters, and a bare "err" gives an empty message.
    if (answer->rfind("err", 0) == 0) {
        throw WinProbeError("winprobe: " + line + ": " +
                            Unescape(answer->size() > 4 ? answer->substr(4) : ""));
    }
    // Split always yields at least one part, so front() is defined; e.g. ok<TAB>a=1 b=2<TAB>a=3
    // gives two records.
    const std::vector<std::string_view> parts = Split(*answer, '\t');
    if (parts.front() != "ok") {
        throw WinProbeError("winprobe: unexpected answer " + *answer);
    }
    std::vector<ProbeRecord> records;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        records.push_back(ParseRecord(parts[i]));
    }
    return records;
}

std::vector<WindowInfo> WinProbe::Find(std::optional<std::string_view> className,
                                       std::optional<std::string_view> title) {
    // "*" is sent for any class or title left unset.
    return ToWindows(Command("find", {className ? EscapeArgument(*className) : "*",
                                      title ? EscapeArgument(*title) : "*"}));
}

// Any WinProbeError from the query yields nothing, which is what WaitForWindowGone polls for.
std::optional<WindowInfo> WinProbe::Info(Hwnd window) {
    try {
        return ToWindow(Command("info", {Hex(window)}).at(0));
    } catch (const WinProbeError&) {
        return std::nullopt;
    }
}

std::vector<WindowInfo> WinProbe::Children(Hwnd window) {
    return ToWindows(Command("children", {Hex(window)}));
}

std::string WinProbe::Text(Hwnd window) {
    return Field(Command("text", {Hex(window)}).at(0), "text");
}

Rect WinProbe::WindowRect(Hwnd window) {
    return ToRect(Field(Command("rect", {Hex(window)}).at(0), "rect"));
}

// The rect command answers with both rectangles: the window's under rect and the client area's
// under client.
Rect WinProbe::ClientRect(Hwnd window) {
    return ToRect(Field(Command("rect", {Hex(window)}).at(0), "client"));
}

bool WinProbe::Click(Hwnd window) {
    // Only the result "sent" counts as true.
    return Field(Command("click", {Hex(window)}).at(0), "result") == "sent";
}

void WinProbe::Close(Hwnd window) {
    Command("close", {Hex(window)});
}

bool WinProbe::Activate(Hwnd window) {
    // Only the result "1" counts as success.
    return Field(Command("activate", {Hex(window)}).at(0), "result") == "1";
}

void WinProbe::SetText(Hwnd window, std::string_view text) {
    Command("settext", {Hex(window), EscapeArgument(text)});
}

void WinProbe::Post(Hwnd window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    // A negative lParam travels as its 64-bit two's-complement pattern, e.g. -1 becomes
    // 0xFFFFFFFFFFFFFFFF.
    Command("post",
            {Hex(window), Hex(message), Hex(wParam), Hex(static_cast<std::uint64_t>(lParam))});
}

std::uint64_t WinProbe::Send(Hwnd window, std::uint32_t message, std::uint64_t wParam,
                             std::int64_t lParam) {
    return Number(Command("send", {Hex(window), Hex(message), Hex(wParam),
                                   Hex(static_cast<std::uint64_t>(lParam))})
                      .at(0),
                  "result");
}

KeyState WinProbe::GetKeyState(int virtualKey, Hwnd window) {
    std::vector<std::string> args{std::to_string(virtualKey)};
    // Without a window argument the probe answers for its own thread.
    if (window != 0) {
        args.push_back(Hex(window));
    }
    const ProbeRecord record = Command("keystate", args).at(0);
    return {Number(record, "down") != 0, Number(record, "toggled") != 0,
            Number(record, "asyncdown") != 0};
}

std::array<std::uint8_t, 256> WinProbe::KeyboardState(Hwnd window) {
    const std::string hex = Field(Command("keyboard", {Hex(window)}).at(0), "keys");
    // Two hex digits per key for 256 keys makes exactly 512 characters; e.g. "80" at offset 2*i
    // sets keys[i] to 0x80.
    if (hex.size() != 512) {
        throw WinProbeError("bad keyboard state " + hex);
    }
    std::array<std::uint8_t, 256> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    }
    return keys;
}

FocusInfo WinProbe::Focus(Hwnd window) {
    // Window 0 sends no argument at all.
    const ProbeRecord record = Command("focus", window != 0 ? std::vector<std::string>{Hex(window)}
                                                            : std::vector<std::string>{})
                                   .at(0);
    return {Number(record, "active"), Number(record, "focus"), Number(record, "capture")};
}

Hwnd WinProbe::Foreground() {
    return Number(Command("foreground").at(0), "hwnd");
}

// Only a failing command maps to nothing; a malformed record still throws.
std::optional<LayeredInfo> WinProbe::Layered(Hwnd window) {
    std::vector<ProbeRecord> records;
    try {
        records = Command("layered", {Hex(window)});
    } catch (const WinProbeError&) {
        return std::nullopt;
    }
    const ProbeRecord& record = records.at(0);
    return LayeredInfo{static_cast<std::uint32_t>(Number(record, "key")),
                       static_cast<int>(Number(record, "alpha")),
                       static_cast<std::uint32_t>(Number(record, "flags"))};
}

Rect WinProbe::WorkArea() {
    return ToRect(Field(Command("workarea").at(0), "work"));
}

Point WinProbe::ScreenSize() {
    // Same command as WorkArea; the first two numbers of its screen field become x and y.
    const std::vector<int> n = Numbers(Field(Command("workarea").at(0), "screen"));
    return {n.at(0), n.at(1)};
}

Point WinProbe::Cursor() {
    const std::vector<int> n = Numbers(Field(Command("cursor").at(0), "pos"));
    return {n.at(0), n.at(1)};
}

std::vector<ProcessInfo> WinProbe::Processes() {
    std::vector<ProcessInfo> processes;
    for (const ProbeRecord& record : Command("processes")) {
        processes.push_back({static_cast<std::uint32_t>(Number(record, "pid")),
                             static_cast<std::uint32_t>(Number(record, "ppid")),
                             Field(record, "exe")});
    }
    return processes;
}

std::set<std::uint32_t> WinProbe::ProcessIds(std::string_view exeName) {
    std::set<std::uint32_t> ids;
    for (const ProcessInfo& process : Processes()) {
        // Names compare without regard to ASCII case, so APP.EXE matches app.exe.
        if (EqualsIgnoringAsciiCase(process.exe, exeName)) {
            ids.insert(process.pid);
        }
    }
    return ids;
}

std::optional<std::uint32_t> WinProbe::WaitForNewProcess(std::string_view exeName,
                                                         const std::set<std::uint32_t>& known,
                                                         Milliseconds timeout) {
    return WaitFor(
        [&]() -> std::optional<std::uint32_t> {
            // ProcessIds is an ordered set, so when several new processes appeared the lowest id
            // is returned.
            for (const std::uint32_t pid : ProcessIds(exeName)) {
                if (known.count(pid) == 0) {
                    return pid;
                }
            }
            return std::nullopt;
        },
        timeout);
}

std::optional<WindowInfo> WinProbe::WaitForWindow(std::optional<std::string_view> className,
                                                  std::optional<std::string_view> title,
                                                  Milliseconds timeout, bool visibleOnly) {
    return WaitFor(
        [&]() -> std::optional<WindowInfo> {
            // Takes the first window in the probe's order that passes; with visibleOnly false any
            // match counts.
            for (const WindowInfo& window : Find(className, title)) {
                if (window.visible || !visibleOnly) {
                    return window;
                }
            }
            return std::nullopt;
        },
        timeout);
}

bool WinProbe::WaitForWindowGone(Hwnd window, Milliseconds timeout) {
    return WaitUntil([&] { return !Info(window).has_value(); }, timeout);
}

std::vector<Dialog> WinProbe::Dialogs(std::optional<std::uint32_t> pid) {
    std::vector<Dialog> dialogs;
    // Only top-level windows of class #32770 are looked at; hidden ones and, when pid is given,
    // those of other processes are skipped.
    for (const WindowInfo& window : Find("#32770", std::nullopt)) {
        if (!window.visible || (pid && window.pid != *pid)) {
            continue;
        }
        Dialog dialog;
        dialog.window = window;
        try {
            dialog.children = Children(window.hwnd);
        } catch (const WinProbeError&) {
            continue; // closed while it was being read
        }
        // Fallback message: the longest Static child, the first one on a tie since only a strictly
        // longer text replaces it. The pointer points into dialog.children and is read before the
        // dialog is moved.
        const WindowInfo* longestStatic = nullptr;
        bool haveMessage = false;
        for (const WindowInfo& child : dialog.children) {
            if (EqualsIgnoringAsciiCase(child.className, "Button")) {
                dialog.buttons.push_back(child);
            } else if (EqualsIgnoringAsciiCase(child.className, "Static")) {
                // A Static with id kMessageBoxTextId wins over the longest one, whatever its
                // length.
                if (child.id == kMessageBoxTextId) {
                    dialog.text = child.text;
                    haveMessage = true;
                } else if (longestStatic == nullptr ||
                           child.text.size() > longestStatic->text.size()) {
                    longestStatic = &child;
                }
            }
        }
        if (!haveMessage && longestStatic != nullptr) {
            dialog.text = longestStatic->text;
        }
        dialogs.push_back(std::move(dialog));
    }
    return dialogs;
}

std::optional<Dialog> WinProbe::WaitForDialog(Milliseconds timeout,
                                              std::optional<std::uint32_t> pid) {
    return WaitFor(
        [&]() -> std::optional<Dialog> {
            std::vector<Dialog> dialogs = Dialogs(pid);
            if (dialogs.empty()) {
                return std::nullopt;
            }
            // The first visible dialog in the probe's order is returned.
            return std::move(dialogs.front());
        },
        timeout);
}

void WinProbe::PressButton(const Dialog& dialog, std::string_view caption) {
    const std::optional<WindowInfo> button = dialog.Button(caption);
    if (!button) {
        throw WinProbeError("the dialog \"" + dialog.window.text + "\" has no button " +
                            std::string(caption));
    }
    // The click's result is not checked here.
    Click(button->hwnd);
}

// Each byte becomes one code point: 0x80 to 0x9F through kHigh, every other byte the same value.
// The code point is then written as UTF-8 in one to three bytes, e.g. 0xE9 becomes 0xC3 0xA9 and
// 0x41 stays A.
std::string Cp1252ToUtf8(std::string_view text) {
    // 0x80 to 0x9F differ from Latin-1; the rest of the upper half is Latin-1.
    static const char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t code = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Only kHigh entries reach 0x800 or more, and all of them stay below 0x10000, so three
            // bytes are always enough.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// E.g. {0,0,640,480} reads (0,0)-(640,480).
std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

} // namespace pulsello::e2e
