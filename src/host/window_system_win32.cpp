#include "host/window_system_win32.h"

#include <windows.h>

#include <exception>

namespace pulsello {

namespace {

HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle FromHwnd(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

struct Enumeration {
    const std::function<bool(WindowHandle)>* visit;
    std::exception_ptr error;
};

// EnumWindows calls this thin trampoline with a context pointer as its user value, rather
// than calling MatchTitlePrefix straight with the bare title pointer: an error raised while
// matching (a failed title read, say) must not unwind through the platform's EnumWindows
// frames, so it is held here and raised again once EnumWindows has returned. The matching
// itself is still MatchTitlePrefix, called by the visitor with the title pointer.
BOOL CALLBACK VisitWindow(HWND window, LPARAM userValue) {
    auto* enumeration = reinterpret_cast<Enumeration*>(userValue);
    try {
        return (*enumeration->visit)(FromHwnd(window)) ? TRUE : FALSE;
    } catch (...) {
        enumeration->error = std::current_exception();
        return FALSE;
    }
}

} // namespace

WindowHandle Win32WindowSystem::FindWindowByTitle(const char* title) {
    return FromHwnd(FindWindowA(nullptr, title));
}

void Win32WindowSystem::EnumerateWindows(const std::function<bool(WindowHandle window)>& visit) {
    Enumeration enumeration{&visit, nullptr};
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&enumeration));
    if (enumeration.error)
        std::rethrow_exception(enumeration.error);
}

void Win32WindowSystem::GetWindowTitle(WindowHandle window, char* buffer, int maxCount) {
    GetWindowTextA(ToHwnd(window), buffer, maxCount);
}

void Win32WindowSystem::SendSysCommand(WindowHandle window, unsigned command,
                                       std::intptr_t lParam) {
    SendMessageA(ToHwnd(window), WM_SYSCOMMAND, static_cast<WPARAM>(command),
                 static_cast<LPARAM>(lParam));
}

void Win32WindowSystem::SetForeground(WindowHandle window) {
    SetForegroundWindow(ToHwnd(window));
}

bool Win32WindowSystem::IsEnabled(WindowHandle window) {
    return IsWindowEnabled(ToHwnd(window)) != FALSE;
}

WindowHandle Win32WindowSystem::RootOwner(WindowHandle window) {
    HWND root = GetAncestor(ToHwnd(window), GA_ROOTOWNER);
    // GA_ROOTOWNER climbs through GetParent, which names the owner of a WS_POPUP window only:
    // an overlapped main window owned by a hidden application window (as in VCL programs)
    // would end the climb at itself, short of the window its modal windows are owned by.
    while (HWND owner = GetWindow(root, GW_OWNER))
        root = owner;
    return FromHwnd(root);
}

WindowHandle Win32WindowSystem::LastActivePopup(WindowHandle owner) {
    return FromHwnd(GetLastActivePopup(ToHwnd(owner)));
}

} // namespace pulsello
