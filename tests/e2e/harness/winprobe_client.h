// The test side of winprobe.exe: one running probe per fixture answers questions about the
// windows, texts and key states of the Wine session.
#pragma once

#include "e2e/harness/subprocess.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pulsello::e2e {

using Hwnd = std::uint64_t;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    Point Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// "(left,top)-(right,bottom)", for failure messages.
std::string Describe(const Rect& r);

// One window as winprobe reports it. Texts are UTF-8, read through the Unicode API.
struct WindowInfo {
    Hwnd hwnd = 0;
    std::string className;
    std::string text; // title of a top-level window, WM_GETTEXT of a child
    Rect rect;        // screen coordinates
    bool visible = false;
    bool enabled = false;
    bool topmost = false;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::uint32_t pid = 0; // Windows process id
    std::uint32_t tid = 0;
    Hwnd owner = 0;
    Hwnd parent = 0;
    int id = 0; // control id
};

struct KeyState {
    bool down = false;      // GetKeyState high bit
    bool toggled = false;   // GetKeyState low bit (Caps Lock, Num Lock on)
    bool asyncDown = false; // GetAsyncKeyState high bit
};

struct FocusInfo {
    Hwnd active = 0;
    Hwnd focus = 0;
    Hwnd capture = 0;
};

struct LayeredInfo {
    std::uint32_t colorKey = 0;
    int alpha = 0;
    std::uint32_t flags = 0;
};

struct ProcessInfo {
    std::uint32_t pid = 0;
    std::uint32_t parentPid = 0;
    std::string exe; // file name, as the process list has it
};

// A message box or dialog (class "#32770") with its parts.
struct Dialog {
    WindowInfo window; // window.text is the caption
    std::string text;  // the message: the static control with id 0xFFFF, else the longest
    std::vector<WindowInfo> buttons;
    std::vector<WindowInfo> children;
    // The button whose text, without "&", is `caption`.
    std::optional<WindowInfo> Button(std::string_view caption) const;
};

class WinProbeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One key=value record of an answer, values unescaped.
using ProbeRecord = std::map<std::string, std::string>;

class WinProbe {
public:
    static constexpr const char* kBinary = "winprobe.exe";

    // Starts winprobe.exe (from WindowsBinDir()) in the shared Wine environment and waits
    // until it answers. Throws when the binary is missing or the probe does not answer.
    WinProbe();
    ~WinProbe();
    WinProbe(const WinProbe&) = delete;
    WinProbe& operator=(const WinProbe&) = delete;

    // The raw protocol: sends one command (arguments are escaped here) and returns the
    // records of the answer; an "err" answer throws WinProbeError.
    std::vector<ProbeRecord> Command(std::string_view command,
                                     const std::vector<std::string>& args = {});

    // Top-level windows, hidden ones included; std::nullopt matches any class or title.
    std::vector<WindowInfo> Find(std::optional<std::string_view> className,
                                 std::optional<std::string_view> title);
    std::optional<WindowInfo> Info(Hwnd window); // nothing when it does not exist
    std::vector<WindowInfo> Children(Hwnd window);
    std::string Text(Hwnd window);
    Rect WindowRect(Hwnd window);
    Rect ClientRect(Hwnd window); // screen coordinates
    // BM_CLICK; returns false when the send timed out (the click may still be handled).
    bool Click(Hwnd window);
    void Close(Hwnd window);
    bool Activate(Hwnd window);
    void SetText(Hwnd window, std::string_view text);
    void Post(Hwnd window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
    std::uint64_t Send(Hwnd window, std::uint32_t message, std::uint64_t wParam,
                       std::int64_t lParam);
    // The key's state as the probe's own thread sees it, or with `window` as that window's
    // thread sees it.
    KeyState GetKeyState(int virtualKey, Hwnd window = 0);
    std::array<std::uint8_t, 256> KeyboardState(Hwnd window);
    FocusInfo Focus(Hwnd window = 0); // 0: the foreground window's thread
    Hwnd Foreground();
    std::optional<LayeredInfo> Layered(Hwnd window);
    Rect WorkArea();
    Point ScreenSize();
    Point Cursor();
    std::vector<ProcessInfo> Processes();

    // Waiting, with a deadline.
    std::optional<WindowInfo> WaitForWindow(std::optional<std::string_view> className,
                                            std::optional<std::string_view> title,
                                            Milliseconds timeout, bool visibleOnly = true);
    bool WaitForWindowGone(Hwnd window, Milliseconds timeout);
    // Visible dialogs (class "#32770"), optionally only those of one Windows process.
    std::vector<Dialog> Dialogs(std::optional<std::uint32_t> pid = std::nullopt);
    std::optional<Dialog> WaitForDialog(Milliseconds timeout,
                                        std::optional<std::uint32_t> pid = std::nullopt);
    // Clicks the dialog's button captioned `caption`; throws when there is none.
    void PressButton(const Dialog& dialog, std::string_view caption = "OK");
    // The Windows id of a process started after `known` was taken, with this file name.
    std::optional<std::uint32_t> WaitForNewProcess(std::string_view exeName,
                                                   const std::set<std::uint32_t>& known,
                                                   Milliseconds timeout);
    std::set<std::uint32_t> ProcessIds(std::string_view exeName);

    // Ends the probe (answers "quit"); called by the destructor too.
    void Quit();

private:
    Subprocess process_;
};

// Windows-1252 bytes (our texts) as the UTF-8 that the probe reports.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace pulsello::e2e
