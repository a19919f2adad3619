#include "host/window_system_win32.h"

#include "common/texts.h"
#include "host/window_activation.h"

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

BOOL CALLBACK VisitWindow(HWND window, LPARAM userValue) {
    auto* enumeration = reinterpret_cast<Enumeration*>(userValue);
    // An exception must not unwind through the system's frames: park it, stop the walk and
    // raise it again once EnumWindows has returned.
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

bool ActivateWindowByTitle(const char* title) {
    Win32WindowSystem windows;
    return ActivateWindowByTitle(windows, title);
}

bool ActivateHostWindow() {
    return ActivateWindowByTitle(texts::kHostWindowTitle);
}

} // namespace pulsello
