// The keypad's background: a panel with a vertical gradient body and a caption band across
// its top with a gradient of its own. Presses on it are reported through OnMouseDown.
#pragma once

#include <windows.h>

#include <functional>

#include "common/colour.h"
#include "ui/mouse_event.h"
#include "ui/window_win32.h"

namespace pulsello {

class GradientPanel : public Window {
public:
    explicit GradientPanel(std::string name);
    ~GradientPanel() override;

    // bounds: platform pixels in the parent's client coordinates.
    void Create(Window& parent, const RECT& bounds);

    // The body's gradient, top to bottom.
    void SetBodyColours(Colour top, Colour bottom);
    // The caption band: shown or not, its height in design pixels, its gradient.
    void SetCaptionBand(bool visible, int height, Colour top, Colour bottom);
    bool CaptionVisible() const { return captionVisible_; }
    int CaptionHeight() const { return captionHeight_; }

    // Paints the panel's background (body and caption band, no children) in the panel's own
    // client coordinates.
    void PaintBackground(HDC dc) const;

    // A press of any mouse button on the panel itself, in client coordinates. The left button
    // also captures the mouse until it is released, as a press on a control does.
    std::function<void(GradientPanel& sender, MouseButton button, unsigned shift, int x, int y)>
        OnMouseDown;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void OnButtonDown(MouseButton button, WPARAM keys, LPARAM position);

    Colour bodyTop_ = 0xFFFFFF;
    Colour bodyBottom_ = 0xFFFFFF;
    bool captionVisible_ = false;
    int captionHeight_ = 0;
    Colour captionTop_ = 0xFFFFFF;
    Colour captionBottom_ = 0xFFFFFF;
};

} // namespace pulsello
