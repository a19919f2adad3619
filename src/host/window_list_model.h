// A window system without Windows: an ordered list of top-level windows and a record of what
// was asked of it. Used by the tests of host activation and by anyone who needs a host
// window that is not real.
//
// Rules of the model:
// - Enumeration visits the windows in list order (the order of AddWindow calls, removed ones
//   left out) and stops when the visitor returns false.
// - The whole-title lookup returns the first window in list order whose title is byte for
//   byte equal to the searched title (case matters, unlike the real platform), or 0.
// - Titles are read as GetWindowTextA reads them: cut to maxCount - 1 bytes, terminated.
// - Windows may have an owner and may be disabled. Making a window the foreground window
//   activates it even when it is disabled, as the platform does, and activating a window makes
//   it the last active window of itself and of every owner above it; the last active popup
//   of a window is that record, or the window itself when there is none or it is gone.
#pragma once

#include "host/window_system.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pulsello {

class WindowListModel : public WindowSystem {
public:
    struct Window {
        WindowHandle handle;
        std::string title;
        WindowHandle owner = kNoWindow;
        bool enabled = true;
        WindowHandle lastActive = kNoWindow;
    };

    // One request that reached a window, in the order issued.
    struct Request {
        enum class Kind { SysCommand, SetForeground };
        Kind kind;
        WindowHandle window;
        unsigned command = 0; // SysCommand only
        std::intptr_t lParam = 0;
        bool operator==(const Request&) const = default;
    };

    // Adds a window at the end of the enumeration order and returns its handle (nonzero,
    // never reused).
    WindowHandle AddWindow(std::string title, WindowHandle owner = kNoWindow);
    // The window closes: it is no longer found, enumerated or read.
    void RemoveWindow(WindowHandle window);
    void SetEnabled(WindowHandle window, bool enabled);
    // The window becomes the active one, as by a click, without a request being recorded.
    void Activate(WindowHandle window);

    // Called before every title read; it may throw to model a failing platform layer.
    std::function<void(WindowHandle window)> beforeTitleRead;

    const std::vector<Request>& Requests() const { return requests_; }
    // The windows whose titles were read, in order: what the enumeration visited.
    const std::vector<WindowHandle>& TitleReads() const { return titleReads_; }
    int FindCalls() const { return findCalls_; }
    int EnumerationCalls() const { return enumerationCalls_; }
    void ClearRecord();

    WindowHandle FindWindowByTitle(const char* title) override;
    void EnumerateWindows(const std::function<bool(WindowHandle window)>& visit) override;
    void GetWindowTitle(WindowHandle window, char* buffer, int maxCount) override;
    void SendSysCommand(WindowHandle window, unsigned command, std::intptr_t lParam) override;
    void SetForeground(WindowHandle window) override;
    bool IsEnabled(WindowHandle window) override;
    WindowHandle RootOwner(WindowHandle window) override;
    WindowHandle LastActivePopup(WindowHandle owner) override;

private:
    const Window* Lookup(WindowHandle window) const;
    Window* Lookup(WindowHandle window);

    std::vector<Window> windows_;
    WindowHandle nextHandle_ = 0x1000;
    std::vector<Request> requests_;
    std::vector<WindowHandle> titleReads_;
    int findCalls_ = 0;
    int enumerationCalls_ = 0;
};

} // namespace pulsello
