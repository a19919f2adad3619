#include "ui/glow_button_win32.h"

#include <algorithm>

#include "common/scale.h"
#include "ui/glow_face.h"
#include "ui/image_list_win32.h"
#include "ui/tooltip_win32.h"

namespace pulsello {
namespace {

// Tablet messages and settings (tpcshrd.h), not in every SDK's windows.h.
constexpr UINT kWmTabletQuerySystemGestureStatus = 0x02CC;
constexpr DWORD kTabletDisablePressAndHold = 0x00000001;
constexpr DWORD kTabletDisableFlicks = 0x00010000;
constexpr char kTabletPenServiceProperty[] = "MicrosoftTabletPenServiceProperty";

// Private to the key's own class: a queued tap (PostTap).
constexpr UINT kWmQueuedTap = WM_USER + 0x100;

// Mouse messages that the system synthesises from a finger or a pen carry this signature in
// their extra information.
bool FromTouchOrPen() {
    return (static_cast<DWORD>(GetMessageExtraInfo()) & 0xFFFFFF00u) == 0xFF515700u;
}

POINT PointOf(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The space between the face's edge and its content, in design pixels.
constexpr int kContentMargin = 2;
constexpr int kImageCaptionGap = 2;

} // namespace

GlowButton::GlowButton(std::string name) : Window(std::move(name)) {}

GlowButton::~GlowButton() {
    DestroyHandle();
}

void GlowButton::Create(Window& parent, const RECT& bounds) {
    // No CS_DBLCLKS: a quick second tap must arrive as a second press, not a double click.
    // No WS_TABSTOP, never WS_DISABLED. WS_CLIPSIBLINGS: neighbouring keys may overlap by a
    // pixel row and must not paint over each other.
    WindowCreateParams params = ChildParams(parent, bounds, "TAdvGlowButton", WS_CLIPSIBLINGS);
    params.caption = caption_;
    CreateHandle(params);
    if (WindowFont() == nullptr) {
        // No SetFont before: the default caption font, fetched only now (and at the parent's
        // DPI) so that a key given its own font never creates this one for nothing.
        SetDesignFont(font_);
    }
    // A long press with a finger would otherwise turn into a right click and delay the
    // press; here it must stay a tap, shown pressed from the first touch.
    SetPropA(Handle(), kTabletPenServiceProperty,
             reinterpret_cast<HANDLE>(
                 static_cast<ULONG_PTR>(kTabletDisablePressAndHold | kTabletDisableFlicks)));
    UpdateTooltip();
}

void GlowButton::SetCaption(std::string caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = std::move(caption);
    if (HandleAllocated()) {
        // The window text mirrors the caption, so that accessibility tools and tests read it.
        SetWindowTextA(Handle(), caption_.c_str());
    }
    Redraw();
}

void GlowButton::SetDown(bool down) {
    if (groupIndex_ == 0) {
        down = false;
    }
    if (down == down_) {
        return;
    }
    down_ = down;
    if (down_ && HandleAllocated()) {
        HWND parent = GetParent(Handle());
        for (HWND sibling = GetWindow(parent, GW_CHILD); sibling != nullptr;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            auto* other = dynamic_cast<GlowButton*>(Window::FromHandle(sibling));
            if (other != nullptr && other != this && other->groupIndex_ == groupIndex_ &&
                other->down_) {
                other->down_ = false;
                other->Redraw();
            }
        }
    }
    Redraw();
}

void GlowButton::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Redraw();
}

void GlowButton::SetShowCaption(bool showCaption) {
    showCaption_ = showCaption;
    Redraw();
}

void GlowButton::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    Redraw();
}

void GlowButton::SetImages(const ImageList* images, int index) {
    images_ = images;
    imageIndex_ = index;
    Redraw();
}

void GlowButton::SetImagePosition(ImagePosition position) {
    imagePosition_ = position;
    Redraw();
}

void GlowButton::SetFont(const FontDesign& font) {
    font_ = font;
    SetDesignFont(font_);
    drawCloseCross_ = font_.name == "Marlett" && ResolveFontFace("Marlett").empty();
    Redraw();
}

void GlowButton::SetAppearance(const GlowAppearance& appearance) {
    appearance_ = appearance;
    Redraw();
}

void GlowButton::SetContrast(const ContrastLook* look) {
    if (look != nullptr) {
        contrast_ = *look;
    } else {
        contrast_.reset();
    }
    Redraw();
}

void GlowButton::SetHint(std::string hint) {
    hint_ = std::move(hint);
    UpdateTooltip();
}

void GlowButton::SetShowHint(bool showHint) {
    showHint_ = showHint;
    UpdateTooltip();
}

void GlowButton::SetTooltip(Tooltip* tooltip) {
    tooltip_ = tooltip;
    UpdateTooltip();
}

void GlowButton::UpdateTooltip() {
    if (tooltip_ != nullptr && HandleAllocated()) {
        tooltip_->SetText(Handle(), showHint_ ? hint_ : std::string());
    }
}

void GlowButton::Click() {
    if (OnClick) {
        OnClick(*this);
    }
}

void GlowButton::PostTap() {
    if (HandleAllocated()) {
        PostMessageA(Handle(), kWmQueuedTap, 0, 0);
    }
}

GlowState GlowButton::State() const {
    if (pressing_ && pressedInside_) {
        return GlowState::Pressed;
    }
    if (down_) {
        return GlowState::Down;
    }
    return hot_ ? GlowState::Hot : GlowState::Normal;
}

bool GlowButton::DialogKey(WPARAM virtualKey, LPARAM) {
    if (virtualKey == VK_ESCAPE && cancel_ && HandleAllocated() && IsWindowVisible(Handle())) {
        Click();
        return true;
    }
    return false;
}

void GlowButton::Tap() {
    if (groupIndex_ != 0) {
        if (!down_) {
            SetDown(true);
        } else if (allowAllUp_) {
            SetDown(false);
        }
    }
    Click();
}

bool GlowButton::Inside(POINT point) const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return PtInRect(&client, point) != FALSE;
}

void GlowButton::Redraw() {
    // A key that is not on screen has nothing to repaint: showing it paints it whole. Under
    // Wine each invalidation is a round trip to the window server, and the form sets the 26
    // letter captions before it is first shown.
    if (HandleAllocated() && IsWindowVisible(Handle())) {
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void GlowButton::RedrawNow() {
    if (HandleAllocated() && IsWindowVisible(Handle())) {
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateWindow(Handle());
    }
}

LRESULT GlowButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        PaintTo(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_LBUTTONDOWN:
        OnLeftButtonDown();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLeftButtonUp(PointOf(lParam));
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != Handle()) {
            OnCaptureChanged();
        }
        return 0;
    case kWmQueuedTap:
        Tap();
        return 0;
    case kWmTabletQuerySystemGestureStatus:
        return kTabletDisablePressAndHold | kTabletDisableFlicks;
    case WM_NCDESTROY:
        RemovePropA(Handle(), kTabletPenServiceProperty);
        break;
    default:
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void GlowButton::OnPaint() {
    PaintGuard paint(Handle());
    PaintTo(paint.Dc());
}

void GlowButton::OnLeftButtonDown() {
    // The focus stays where it is: the key is not a control that takes keyboard input.
    pressing_ = true;
    pressedInside_ = true;
    SetCapture(Handle());
    RedrawNow(); // the pressed look at once, not after the queue has drained
}

void GlowButton::OnMouseMove(POINT point) {
    const bool inside = Inside(point);
    if (inside && !hot_ && !FromTouchOrPen()) {
        // Hot tracking is for a mouse pointer: a finger leaves no pointer hovering behind.
        hot_ = true;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
        Redraw();
        if (OnMouseEnter) {
            OnMouseEnter(*this);
        }
    } else if (!inside && hot_) {
        hot_ = false; // outside while the capture keeps the messages coming
        Redraw();
    }
    if (pressing_ && inside != pressedInside_) {
        pressedInside_ = inside;
        RedrawNow();
    }
}

void GlowButton::OnLeftButtonUp(POINT point) {
    if (!pressing_) {
        return;
    }
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise read as a
    // cancelled press.
    pressing_ = false;
    const bool inside = Inside(point);
    ReleaseCapture();
    if (FromTouchOrPen()) {
        hot_ = false;
    }
    RedrawNow();
    if (inside) {
        Tap();
    }
}

void GlowButton::OnMouseLeave() {
    if (hot_) {
        hot_ = false;
        Redraw();
    }
}

void GlowButton::OnCaptureChanged() {
    // Another window took the mouse (a dialog, a drag): the press ends without a click.
    if (pressing_) {
        pressing_ = false;
        Redraw();
    }
}

void GlowButton::PaintTo(HDC dc) {
    if (!HandleAllocated()) {
        return;
    }
    RECT client{};
    GetClientRect(Handle(), &client);
    Canvas canvas(client.right, client.bottom);
    if (!canvas.Valid()) {
        return;
    }
    PaintParentBackground(canvas.Dc());
    const GlowState state = State();
    // In high contrast every key shows its face: a key must not vanish into the background.
    if (contrast_ || !(transparent_ && state == GlowState::Normal)) {
        RenderGlowFace(canvas.Surface(),
                       contrast_ ? contrast_->faces.For(state) : appearance_.For(state),
                       Scale(kGlowCornerRadius), Scale(kGlowBorderWidth));
    }
    PaintContent(canvas.Dc(), canvas.Width(), canvas.Height());
    canvas.CopyTo(dc, 0, 0);
}

void GlowButton::PaintParentBackground(HDC dc) const {
    HWND parent = GetParent(Handle());
    if (parent == nullptr) {
        return;
    }
    POINT origin{0, 0};
    MapWindowPoints(Handle(), parent, &origin, 1);
    DcStateGuard state(dc);
    // The parent paints itself as if the canvas were its own client area, shifted so that
    // exactly the part under this key lands on it.
    SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
}

void GlowButton::PaintCaption(HDC dc, RECT rect, UINT format) const {
    if (drawCloseCross_ && caption_ == "r") {
        // The close cross of the missing symbol font, drawn by hand at its glyph size.
        const int size = std::max(4, -Scale(font_.height) / 2);
        const int cx = (rect.left + rect.right) / 2;
        const int cy = (rect.top + rect.bottom) / 2;
        UniquePen pen(CreatePen(PS_SOLID, std::max(1, Scale(1)), ToColorRef(TextColour())));
        SelectionGuard selected(dc, pen.Get());
        MoveToEx(dc, cx - size / 2, cy - size / 2, nullptr);
        LineTo(dc, cx + size / 2 + 1, cy + size / 2 + 1);
        MoveToEx(dc, cx + size / 2, cy - size / 2, nullptr);
        LineTo(dc, cx - size / 2 - 1, cy + size / 2 + 1);
        return;
    }
    DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &rect, format);
}

Colour GlowButton::TextColour() const {
    return contrast_ ? contrast_->TextFor(State()) : font_.colour;
}

void GlowButton::PaintImage(HDC dc, int x, int y, int width, int height) const {
    if (contrast_) {
        // The icons are coloured pictures made for the designed white face; on a plate of
        // that white they keep the contrast they were drawn with, whatever the scheme.
        const int margin = Scale(1);
        UniqueBrush plate(CreateSolidBrush(ToColorRef(contrast_->iconPlate)));
        const RECT area{x - margin, y - margin, x + width + margin, y + height + margin};
        FillRect(dc, &area, plate.Get());
    }
    images_->Draw(dc, imageIndex_, x, y, width, height);
}

void GlowButton::PaintContent(HDC dc, int width, int height) const {
    const bool hasImage = images_ != nullptr && imageIndex_ >= 0 && imageIndex_ < images_->Count();
    const bool hasCaption = showCaption_ && !caption_.empty();
    const int imageWidth = hasImage ? Scale(images_->Width()) : 0;
    const int imageHeight = hasImage ? Scale(images_->Height()) : 0;
    if (!hasCaption) {
        if (hasImage) {
            PaintImage(dc, (width - imageWidth) / 2, (height - imageHeight) / 2, imageWidth,
                       imageHeight);
        }
        return;
    }

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(TextColour()));
    SelectionGuard font(dc, WindowFont());
    const int margin = Scale(kContentMargin);
    const int gap = Scale(kImageCaptionGap);
    const RECT area{margin, margin, width - margin, height - margin};
    const UINT format = DT_CENTER | DT_NOPREFIX | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE);

    // The caption's size for a given width, as DrawText will lay it out.
    auto measure = [&](int available) {
        RECT r{0, 0, std::max(1, available), 0};
        DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r,
                  format | DT_CALCRECT);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };

    if (!hasImage) {
        const SIZE text = measure(area.right - area.left);
        const int top = (height - text.cy) / 2;
        PaintCaption(dc, RECT{area.left, top, area.right, top + text.cy}, format);
        return;
    }
    if (imagePosition_ == ImagePosition::Left) {
        const SIZE text = measure(area.right - area.left - imageWidth - gap);
        const int contentWidth = imageWidth + gap + text.cx;
        const int left = std::max<int>(area.left, (width - contentWidth) / 2);
        PaintImage(dc, left, (height - imageHeight) / 2, imageWidth, imageHeight);
        const int textLeft = left + imageWidth + gap;
        const int top = (height - text.cy) / 2;
        PaintCaption(dc, RECT{textLeft, top, textLeft + text.cx, top + text.cy}, format);
        return;
    }
    const SIZE text = measure(area.right - area.left);
    const int contentHeight = imageHeight + gap + text.cy;
    const int top = std::max<int>(area.top, (height - contentHeight) / 2);
    PaintImage(dc, (width - imageWidth) / 2, top, imageWidth, imageHeight);
    const int textTop = top + imageHeight + gap;
    PaintCaption(dc, RECT{area.left, textTop, area.right, textTop + text.cy}, format);
}

} // namespace pulsello
