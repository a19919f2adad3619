#include "host/window_activation.h"

#include "common/ascii.h"
#include "common/error.h"

#include <cstring>

namespace pulsello {

WindowHandle FoundWindow = kNoWindow;

namespace {

// The window that keeps `window` disabled: the enabled window of its application that was
// active last, looked up from the top of the owner chain as the system does for a click on
// the application's taskbar button. The top itself is no such window: a hidden application
// window that owns the others takes no keys. kNoWindow when there is none.
WindowHandle DisablingWindow(WindowSystem& windows, WindowHandle window) {
    const WindowHandle root = windows.RootOwner(window);
    const WindowHandle popup = windows.LastActivePopup(root);
    if (popup == kNoWindow || popup == window || popup == root || !windows.IsEnabled(popup))
        return kNoWindow;
    return popup;
}

} // namespace

int MatchTitlePrefix(WindowSystem& windows, WindowHandle window, const char* title) {
    // Zero-filled so that a platform that writes nothing still leaves a terminated text.
    char windowTitle[kWindowTitleBufferSize] = {};
    windows.GetWindowTitle(window, windowTitle, kWindowTitleMaxCount);

    const std::size_t length = std::strlen(title);
    // The window title's terminator takes part: a shorter title differs at its terminator,
    // which also keeps the scan inside the buffer for search titles longer than it.
    // Only 'a'..'z' fold: accented letters above 0x7F must match exactly, whatever the code
    // page.
    for (std::size_t i = 0; i < length; ++i) {
        if (AsciiUpper(title[i]) != AsciiUpper(windowTitle[i]))
            return 1;
    }
    FoundWindow = window;
    return 0;
}

bool ActivateWindowByTitle(WindowSystem& windows, const char* title) {
    try {
        FoundWindow = windows.FindWindowByTitle(title);
        if (FoundWindow == kNoWindow) {
            windows.EnumerateWindows([&windows, title](WindowHandle window) {
                return MatchTitlePrefix(windows, window, title) != 0;
            });
        }
        if (FoundWindow == kNoWindow)
            return false;

        const WindowHandle window = FoundWindow;
        // Looked up before the requests below: making the disabled window the foreground
        // window also makes it the last active one of its owner chain, which hides the modal
        // window from the lookup.
        const WindowHandle modal =
            windows.IsEnabled(window) ? kNoWindow : DisablingWindow(windows, window);
        // The window's own handle as lParam, as the hot-key activation path passes it.
        const auto self = static_cast<std::intptr_t>(window);
        windows.SendSysCommand(window, kScHotKey, self);
        windows.SendSysCommand(window, kScRestore, self);
        windows.SetForeground(window);
        // A disabled window drops every key typed into it; the modal window that disables it
        // takes them, and must not stay behind its owner.
        if (modal != kNoWindow)
            windows.SetForeground(modal);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace pulsello
