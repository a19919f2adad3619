// What host activation asks of the window system. The core sees windows only as opaque
// handle values so that it builds and runs without Windows; the Win32 adapter maps them to
// HWND one to one.
#pragma once

#include <cstdint>
#include <functional>

namespace pulsello {

// A top-level window; 0 means none.
using WindowHandle = std::uintptr_t;

inline constexpr WindowHandle kNoWindow = 0;

// Values of the WM_SYSCOMMAND request as the platform defines them.
inline constexpr unsigned kWmSysCommand = 0x0112;
inline constexpr unsigned kScHotKey = 0xF150;
inline constexpr unsigned kScRestore = 0xF120;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A top-level window whose whole title the platform matches to `title`, or kNoWindow.
    // The matching rule (case, which of several equal titles) belongs to the implementation.
    virtual WindowHandle FindWindowByTitle(const char* title) = 0;

    // Calls `visit` once for each top-level window in the platform's order until it returns
    // false.
    virtual void EnumerateWindows(const std::function<bool(WindowHandle window)>& visit) = 0;

    // Reads the window's title into `buffer`: at most maxCount - 1 bytes and a terminator.
    virtual void GetWindowTitle(WindowHandle window, char* buffer, int maxCount) = 0;

    // Sends (not posts) WM_SYSCOMMAND with `command` as wParam and `lParam`; returns after the
    // window has handled it.
    virtual void SendSysCommand(WindowHandle window, unsigned command, std::intptr_t lParam) = 0;

    virtual void SetForeground(WindowHandle window) = 0;

    // IsWindowEnabled: false while the window takes no input, as when a modal window of its
    // application is up.
    virtual bool IsEnabled(WindowHandle window) = 0;

    // The top of the window's owner chain (GetAncestor with GA_ROOTOWNER, then the owners
    // above it), the window itself when nothing owns it.
    virtual WindowHandle RootOwner(WindowHandle window) = 0;

    // GetLastActivePopup: the window owned by `owner` that was active last, or `owner`
    // itself when that was `owner` or it owns none.
    virtual WindowHandle LastActivePopup(WindowHandle owner) = 0;
};

} // namespace pulsello
