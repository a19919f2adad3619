#include "keypad/keypad_window.h"

#include "common/scale.h"
#include "common/texts.h"

namespace pulsello {

KeypadWindow::KeypadWindow(KeypadWindowPort& window, LetterCaptionsPort& keys)
    : window_(window), keys_(keys) {}

void KeypadWindow::FormCreate() {
    FCollapsed = false;
    keys_.SetCapsKeyDown(IsCapsLockOn(window_.ReadKeyboardState()));
    UpdateLetterCaptions(keys_);
    SetBound(&WindowBounds::width, Scale(kStartWidth, window_.Dpi()));
    // The width as it really is after its request, so the window touches the screen's right
    // edge and the right-edge rule pulls it flush with the work area.
    SetBound(&WindowBounds::left, window_.ScreenWidth() - window_.OuterBounds().width);
    SetBound(&WindowBounds::top, Scale(kStartTop, window_.Dpi()));
}

void KeypadWindow::DpiChanged(int oldDpi, int newDpi) {
    if (FCollapsed) {
        FSavedWidth = ScaleBetween(FSavedWidth, oldDpi, newDpi);
        FSavedHeight = ScaleBetween(FSavedHeight, oldDpi, newDpi);
    }
}

void KeypadWindow::PMinMaxClick() {
    if (FCollapsed) {
        ExpandKeypad();
    } else {
        CollapseKeypad();
    }
}

void KeypadWindow::CollapseKeypad() {
    FCollapsed = true;
    window_.SetMinMaxHint(texts::kExpandHint);
    const WindowBounds bounds = window_.OuterBounds();
    FSavedWidth = bounds.width;
    FSavedHeight = bounds.height;
    SetBound(&WindowBounds::width, Scale(kCollapsedWidth, window_.Dpi()));
    SetBound(&WindowBounds::height, Scale(kCollapsedHeight, window_.Dpi()));
}

void KeypadWindow::ExpandKeypad() {
    FCollapsed = false;
    window_.SetMinMaxHint(texts::kCollapseHint);
    SetBound(&WindowBounds::width, FSavedWidth);
    SetBound(&WindowBounds::height, FSavedHeight);
}

void KeypadWindow::Panel1MouseDown(MouseButton button) {
    if (button != MouseButton::Left) {
        return;
    }
    if (FCollapsed) {
        ExpandKeypad();
        return;
    }
    // The press gave the panel the capture; the move loop needs it released to track the
    // pointer itself.
    window_.ReleaseCapture();
    window_.DeliverSysCommand(kDragMoveCommand);
}

void KeypadWindow::FormClose(ProfileService& profiles, std::string_view executablePath) {
    const WindowBounds bounds = window_.OuterBounds();
    WritePositionFile(profiles, PositionFilePath(executablePath), bounds.left, bounds.top);
}

void KeypadWindow::SetBound(std::int32_t WindowBounds::*field, std::int32_t value) {
    WindowBounds bounds = window_.OuterBounds();
    if (bounds.*field != value) {
        bounds.*field = value;
        window_.RequestBounds(bounds);
    }
}

} // namespace pulsello
