// The keypad window's own behaviour (TTastieraForm's placement, collapse and expand, drag and
// close), over KeypadWindowPort so that it runs without a real window.
#pragma once

#include "keypad/caps.h"
#include "keypad/position_file.h"
#include "ui/mouse_event.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pulsello {

// Design pixels; each reaches the platform through Scale().
inline constexpr int kStartWidth = 50;
inline constexpr int kStartTop = 55;
inline constexpr int kCollapsedWidth = 50;
inline constexpr int kCollapsedHeight = 41;

// The WM_SYSCOMMAND value SC_MOVE | HTCAPTION: the platform's own move loop, as if the window
// had been grabbed by a title bar it does not have.
inline constexpr std::uint32_t kDragMoveCommand = 0xF012;

// The outer rectangle in screen pixels, border included.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// What the window logic asks of the live window. On an HWND:
//   OuterBounds       GetWindowRect, as left/top/width/height
//   RequestBounds     SetWindowPos(hwnd, nullptr, left, top, width, height,
//                                  SWP_NOZORDER | SWP_NOACTIVATE); the request passes through
//                     the WM_WINDOWPOSCHANGING snapping before it takes effect
//   ScreenWidth       GetSystemMetrics(SM_CXSCREEN)
//   Dpi               the DPI of the monitor the window is on (96 on a screen at 100 %)
//   ReadKeyboardState GetKeyboardState
//   SetMinMaxHint     PMinMax's tooltip text
//   ReleaseCapture    ::ReleaseCapture()
//   DeliverSysCommand SendMessageA(hwnd, WM_SYSCOMMAND, command, 0): straight into the
//                     window's own procedure, returning when the move loop has ended
class KeypadWindowPort {
public:
    virtual WindowBounds OuterBounds() const = 0;
    virtual void RequestBounds(const WindowBounds& bounds) = 0;
    virtual std::int32_t ScreenWidth() const = 0;
    virtual int Dpi() const = 0;
    virtual KeyboardState ReadKeyboardState() const = 0;
    virtual void SetMinMaxHint(const std::string& hint) = 0;
    virtual void ReleaseCapture() = 0;
    virtual void DeliverSysCommand(std::uint32_t command) = 0;

protected:
    ~KeypadWindowPort() = default;
};

class KeypadWindow {
public:
    KeypadWindow(KeypadWindowPort& window, LetterCaptionsPort& keys);
    KeypadWindow(const KeypadWindow&) = delete;
    KeypadWindow& operator=(const KeypadWindow&) = delete;

    // Start placement, once, while the window exists but is not yet visible: the Caps key
    // from the keyboard's Caps Lock, then width 50, left at the screen's right edge, top 55.
    void FormCreate();

    // The window has moved to a monitor of `newDpi`: the expanded size kept while collapsed
    // is scaled with it, so that expanding there gives the keypad's size on that monitor.
    void DpiChanged(int oldDpi, int newDpi);

    void PMinMaxClick();
    void CollapseKeypad();
    void ExpandKeypad();

    // A press on the background (Panel1). Only the left button counts: it expands a
    // collapsed keypad, and otherwise drags the window until the button is released.
    void Panel1MouseDown(MouseButton button);

    // Writes the position file beside the executable. A failed write raises Error
    // ("Unable to write to " + path); the form must then keep the window open.
    void FormClose(ProfileService& profiles, std::string_view executablePath);

    bool Collapsed() const { return FCollapsed; }
    std::int32_t SavedWidth() const { return FSavedWidth; }
    std::int32_t SavedHeight() const { return FSavedHeight; }

private:
    // One request, like setting the form's Left, Top, Width or Height: nothing happens when
    // the value is already the current one.
    void SetBound(std::int32_t WindowBounds::*field, std::int32_t value);

    KeypadWindowPort& window_;
    LetterCaptionsPort& keys_;
    bool FCollapsed = false;
    std::int32_t FSavedWidth = 0;
    std::int32_t FSavedHeight = 0;
};

} // namespace pulsello
