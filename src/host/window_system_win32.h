// Host activation on the real window system.
#pragma once

#include "host/window_system.h"

namespace pulsello {

// FindWindowA, EnumWindows with GetWindowTextA, SendMessageA and SetForegroundWindow, each
// with the arguments host activation names; IsWindowEnabled, GetAncestor and
// GetLastActivePopup to find a host's modal window. A window handle value is the HWND's bits.
class Win32WindowSystem : public WindowSystem {
public:
    WindowHandle FindWindowByTitle(const char* title) override;
    void EnumerateWindows(const std::function<bool(WindowHandle window)>& visit) override;
    void GetWindowTitle(WindowHandle window, char* buffer, int maxCount) override;
    void SendSysCommand(WindowHandle window, unsigned command, std::intptr_t lParam) override;
    void SetForeground(WindowHandle window) override;
    bool IsEnabled(WindowHandle window) override;
    WindowHandle RootOwner(WindowHandle window) override;
    WindowHandle LastActivePopup(WindowHandle owner) override;
};

} // namespace pulsello
