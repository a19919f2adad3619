/*
 * Finds the DPI to draw at by trying user32's newer DPI entries, looked up by name at run time,
 * then falling back to the screen DC's vertical pixels per inch, and finally to kDesignDpi.
 */
#include "ui/dpi_win32.h"

#include "common/scale.h"

namespace pulsello {
namespace {

template <class Function> Function User32Entry(const char* name) {
    // user32 is loaded with every GUI program: looking an entry up loads nothing.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 != nullptr
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return kDesignDpi;
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A failed GetDC or a zero or negative reading gives kDesignDpi rather than a DPI that would
    // break scaling.
    return dpi > 0 ? dpi : kDesignDpi;
}

} // namespace

int SystemDpi() {
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    // Looked up once, on the first call; a null pointer means the entry is absent, so every later
    // call takes the fallback.
    static const auto getDpiForSystem = User32Entry<GetDpiForSystemFunction>("GetDpiForSystem");
    if (getDpiForSystem != nullptr) {
        if (const UINT dpi = getDpiForSystem(); dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    return ScreenDpi();
}

int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Entry<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    return SystemDpi();
}

} // namespace pulsello
