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

    // Creates the control, owned by the form's window.
    void Create(HWND owner);
    HWND Handle() const { return window_.Get(); }

    // The hint of a control's window. The empty text removes it: nothing is shown for it.
    void SetText(HWND tool, const std::string& text);
    // The hint the control currently shows; empty when it has none.
    std::string Text(HWND tool) const;

private:
    UniqueWindow window_; // owned by the form's window too, which may destroy it first
    std::set<HWND> tools_;
};

} // namespace pulsello
