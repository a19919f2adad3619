// The glossy key of the keypad: an owner-drawn button with a gradient face per state,
// rounded corners, an optional icon, a word-wrapped caption, hot tracking and latching.
//
// Made for fingers on a touch screen: the pressed look appears on the press itself, a click
// happens when the press is released inside the key (however long it was held), and the key
// never takes the keyboard focus or becomes a tab stop.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "ui/font_design.h"
#include "ui/gdi_win32.h"
#include "ui/glow_appearance.h"
#include "ui/high_contrast.h"
#include "ui/window_win32.h"

namespace pulsello {

class ImageList;
class Tooltip;

enum class ImagePosition { Left, Top };

// Corner radius and border width of the face, in design pixels.
inline constexpr int kGlowCornerRadius = 3;
inline constexpr int kGlowBorderWidth = 1;

class GlowButton : public Window {
public:
    explicit GlowButton(std::string name);
    ~GlowButton() override;

    // Creates the key's window on `parent`; bounds are platform pixels in the parent's client
    // coordinates. Settings made before stay in force.
    void Create(Window& parent, const RECT& bounds);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // The latched state. Only a key with a GroupIndex latches: for the others it stays up.
    // Putting a key down releases the other keys of its group on the same parent.
    bool Down() const { return down_; }
    void SetDown(bool down);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int groupIndex) { groupIndex_ = groupIndex; }
    // With AllowAllUp a latched key comes up again when tapped while down.
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allowAllUp) { allowAllUp_ = allowAllUp; }

    // A Cancel key is clicked by Esc (no Shift, Ctrl or Alt) while its form is active.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int modalResult) { modalResult_ = modalResult; }

    // A transparent key draws no face while in its normal state: the parent shows through.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool showCaption);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

    // The key's icon: picture `index` of the list (negative: none). The list must outlive
    // the key.
    void SetImages(const ImageList* images, int index);
    int ImageIndex() const { return imageIndex_; }
    ImagePosition GetImagePosition() const { return imagePosition_; }
    void SetImagePosition(ImagePosition position);

    // The caption's font, shared with every key of the same font (AcquireDesignFont). It is
    // also the window's font (WM_GETFONT).
    const FontDesign& Font() const { return font_; }
    void SetFont(const FontDesign& font);

    const GlowAppearance& Appearance() const { return appearance_; }
    void SetAppearance(const GlowAppearance& appearance);

    // Drawn in the system's high-contrast colours instead of the appearance and font colour,
    // with a face even where the key is transparent; nullptr: the designed look again.
    void SetContrast(const ContrastLook* look);
    bool HighContrast() const { return contrast_.has_value(); }

    // The tooltip text, shown while ShowHint is on and the text is not empty. The tooltip
    // control must outlive the key.
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint);
    void SetTooltip(Tooltip* tooltip);

    std::function<void(GlowButton& sender)> OnClick;
    std::function<void(GlowButton& sender)> OnMouseEnter;

    // Runs OnClick, as a tap does after any latching.
    void Click();
    // A tap from outside the pointer (assistive technology's default action): queued to the
    // key, so that it runs from the message loop exactly as a finger's release does, latching
    // included, and the caller is not held up by the tap's pauses.
    void PostTap();

    // The state the face is drawn in now.
    GlowState State() const;
    bool Hot() const { return hot_; }

    // Draws the whole key (parent background, face, icon, caption) into any DC at (0, 0),
    // exactly as it appears on screen.
    void PaintTo(HDC dc);

    bool DialogKey(WPARAM virtualKey, LPARAM keyData) override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void OnLeftButtonDown();
    void OnMouseMove(POINT point);
    void OnLeftButtonUp(POINT point);
    void OnMouseLeave();
    void OnCaptureChanged();

    // Press and release inside: the latch flips first, then OnClick.
    void Tap();
    bool Inside(POINT point) const;
    void Redraw();
    void RedrawNow();
    void UpdateTooltip();
    void PaintParentBackground(HDC dc) const;
    void PaintContent(HDC dc, int width, int height) const;
    void PaintCaption(HDC dc, RECT rect, UINT format) const;
    void PaintImage(HDC dc, int x, int y, int width, int height) const;
    Colour TextColour() const;

    std::string caption_;
    bool down_ = false;
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
    bool transparent_ = false;
    bool showCaption_ = true;
    bool wordWrap_ = true;
    const ImageList* images_ = nullptr;
    int imageIndex_ = -1;
    ImagePosition imagePosition_ = ImagePosition::Left;
    FontDesign font_;
    bool drawCloseCross_ = false; // "Marlett" is missing: its close glyph is drawn by hand
    GlowAppearance appearance_{};
    std::optional<ContrastLook> contrast_;
    std::string hint_;
    bool showHint_ = false;
    Tooltip* tooltip_ = nullptr;

    bool hot_ = false;
    bool pressing_ = false;      // the left button went down on the key and is still down
    bool pressedInside_ = false; // ... and the pointer is inside the key now
};

} // namespace pulsello
