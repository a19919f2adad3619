// One tooltip control serving every control of a form that shows a hint.
#pragma once

#include <windows.h>

#include <set>
#include <string>

#include "ui/gdi_win32.h"

namespace pulsello {

class Tooltip {
public:
    Tooltip() = default;
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Creates the control, owned by `owner`: the keypad gives the application's hidden window,
    // so that the topmost tooltip stays out of the keypad's own z-order changes.
    void Create(HWND owner);
    HWND Handle() const { return window_.Get(); }

    // The hint of a control's window. The empty text removes it: nothing is shown for it.
    void SetText(HWND tool, const std::string& text);
    // The hint the control currently shows; empty when it has none.
    std::string Text(HWND tool) const;

private:
    UniqueWindow window_; // its owner window destroys it too, and may do so first
    std::set<HWND> tools_;
};

} // namespace pulsello
