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
    WindowHandle AddWindow(std::string title);
    // The window closes: it is no longer found, enumerated or read.
    void RemoveWindow(WindowHandle window);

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

private:
    const Window* Lookup(WindowHandle window) const;

    std::vector<Window> windows_;
    WindowHandle nextHandle_ = 0x1000;
    std::vector<Request> requests_;
    std::vector<WindowHandle> titleReads_;
    int findCalls_ = 0;
    int enumerationCalls_ = 0;
};

} // namespace pulsello
