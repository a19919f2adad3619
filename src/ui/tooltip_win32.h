// One tooltip control serving every control of a form that shows a hint.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "ui/gdi_win32.h"

namespace pulsello {

class Tooltip {
public:
    Tooltip() = default;
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Creates the control, owned by `owner`, and hands it every hint set so far. The keypad
    // gives the application's hidden window, so that the topmost tooltip stays out of the
    // keypad's own z-order changes, and creates it only once it is on screen. The common
    // controls are loaded here, on first use, not at every start.
    void Create(HWND owner);
    HWND Handle() const { return window_.Get(); }

    // The hint of a control's window. The empty text removes it: nothing is shown for it.
    // Before Create the hint is kept for the control to come.
    void SetText(HWND tool, const std::string& text);
    // The hint the control currently shows; empty when it has none, or when the control does
    // not exist yet.
    std::string Text(HWND tool) const;

private:
    void Apply(HWND tool, const std::string& text);

    UniqueWindow window_;               // its owner window destroys it too, and may do so first
    std::map<HWND, std::string> hints_; // what each tool should show
    std::set<HWND> tools_;              // the tools the control has
};

} // namespace pulsello
