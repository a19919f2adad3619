/*
 * Paints a child window's background as two vertical gradients, a body and an optional caption
 * band across the top, and reports mouse presses on the panel itself. WM_PAINT draws through an
 * offscreen Canvas, drawing straight to the window when no canvas can be made. The same
 * PaintBackground answers WM_PRINTCLIENT, so children can draw what lies under them. A left press
 * captures the mouse until a left release.
 */
#include "ui/gradient_panel_win32.h"

#include "common/scale.h"
#include "ui/gdi_win32.h"

namespace pulsello {

GradientPanel::GradientPanel(std::string name) : Window(std::move(name)) {}

GradientPanel::~GradientPanel() {
    DestroyHandle();
}

void GradientPanel::Create(Window& parent, const RECT& bounds) {
    // WS_CLIPCHILDREN: the background never paints over the keys, so nothing flickers.
    CreateHandle(ChildParams(parent, bounds, "TAdvPanel", WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
}

void GradientPanel::SetBodyColours(Colour top, Colour bottom) {
    bodyTop_ = top;
    bodyBottom_ = bottom;
    if (HandleAllocated()) {
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void GradientPanel::SetCaptionBand(bool visible, int height, Colour top, Colour bottom) {
    captionVisible_ = visible;
    captionHeight_ = height;
    captionTop_ = top;
    captionBottom_ = bottom;
    if (HandleAllocated()) {
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void GradientPanel::PaintBackground(HDC dc) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    // The band height is kept in design pixels and scaled here; a hidden band is 0, so the body
    // then fills the whole client area.
    const int band = captionVisible_ ? Scale(captionHeight_) : 0;
    FillVerticalGradient(dc, RECT{0, band, client.right, client.bottom}, bodyTop_, bodyBottom_);
    if (band > 0) {
        FillVerticalGradient(dc, RECT{0, 0, client.right, band}, captionTop_, captionBottom_);
    }
}

void GradientPanel::OnPaint() {
    PaintGuard paint(Handle());
    RECT client{};
    GetClientRect(Handle(), &client);
    Canvas canvas(client.right, client.bottom);
    if (!canvas.Valid()) {
        PaintBackground(paint.Dc());
        return;
    }
    PaintBackground(canvas.Dc());
    canvas.CopyTo(paint.Dc(), 0, 0);
}

void GradientPanel::OnButtonDown(MouseButton button, WPARAM keys, LPARAM position) {
    if (button == MouseButton::Left) {
        // The capture is taken even when no OnMouseDown handler is set.
        SetCapture(Handle());
    }
    if (!OnMouseDown) {
        return;
    }
    unsigned shift = kShiftNone;
    shift |= (keys & MK_SHIFT) ? kShiftShift : 0u;
    shift |= (keys & MK_CONTROL) ? kShiftCtrl : 0u;
    // The message's key flags carry no Alt bit, so Alt is read from GetKeyState, whose negative
    // result means the key is down.
    shift |= GetKeyState(VK_MENU) < 0 ? kShiftAlt : 0u;
    shift |= (keys & MK_LBUTTON) ? kShiftLeft : 0u;
    shift |= (keys & MK_RBUTTON) ? kShiftRight : 0u;
    shift |= (keys & MK_MBUTTON) ? kShiftMiddle : 0u;
    // Casting through short sign-extends the coordinates, so a point above or left of the client
    // area comes out negative.
    OnMouseDown(*this, button, shift, static_cast<short>(LOWORD(position)),
                static_cast<short>(HIWORD(position)));
}

LRESULT GradientPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        // Keys ask for this to draw what lies under their rounded corners and transparent
        // faces.
        PaintBackground(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        OnButtonDown(MouseButton::Left, wParam, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        OnButtonDown(MouseButton::Right, wParam, lParam);
        return 0;
    case WM_MBUTTONDOWN:
        OnButtonDown(MouseButton::Middle, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        // Only the panel's own capture is released; another window's capture is left alone.
        if (GetCapture() == Handle()) {
            ReleaseCapture();
        }
        return 0;
    default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

} // namespace pulsello
