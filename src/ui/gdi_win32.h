// The GDI owners (from common/handles_win32.h), the guards that put a DC back as it was, and
// the 32-bit off-screen canvas every control paints into before one copy to the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/handles_win32.h"
#include "ui/font_design.h"
#include "ui/glow_face.h"

namespace pulsello {

// Selects an object into a DC for the guard's lifetime, then selects back what was there:
// a GDI object must never be deleted while selected.
class SelectionGuard {
public:
    SelectionGuard(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectionGuard() {
        if (old_ != nullptr && old_ != HGDI_ERROR) {
            SelectObject(dc_, old_);
        }
    }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Saves every setting of a DC (viewport origin, clipping, colours, mode) and restores them.
class DcStateGuard {
public:
    explicit DcStateGuard(HDC dc) noexcept : dc_(dc), saved_(SaveDC(dc)) {}
    ~DcStateGuard() {
        if (saved_ != 0) {
            RestoreDC(dc_, saved_);
        }
    }
    DcStateGuard(const DcStateGuard&) = delete;
    DcStateGuard& operator=(const DcStateGuard&) = delete;

private:
    HDC dc_;
    int saved_;
};

// GetDC / ReleaseDC as a pair (nullptr: the screen).
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) {
            ReleaseDC(window_, dc_);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint as a pair.
class PaintGuard {
public:
    explicit PaintGuard(HWND window) noexcept : window_(window) { BeginPaint(window_, &paint_); }
    ~PaintGuard() { EndPaint(window_, &paint_); }
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;

    HDC Dc() const { return paint_.hdc; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// A top-down 32-bit DIB section selected into its own memory DC. GDI and direct pixel
// writes can be mixed on it, with a GdiFlush between them (Surface() does that).
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Valid() const { return bits_ != nullptr; }
    HDC Dc() const { return dc_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Flushes pending GDI drawing first, so the pixels are up to date.
    PixelSurface Surface();
    void CopyTo(HDC target, int x, int y) const;

private:
    int width_;
    int height_;
    std::uint32_t* bits_ = nullptr;
    // Declared in this order so that the bitmap is selected out before it and the DC are
    // deleted.
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
};

constexpr COLORREF ToColorRef(Colour c) {
    return static_cast<COLORREF>(c & 0x00FFFFFF);
}

void FillVerticalGradient(HDC dc, const RECT& rect, Colour top, Colour bottom);

// The face name to ask GDI for when a design names `wanted`: the face itself when the system
// has it, otherwise the closest one it has. Empty when nothing suitable exists (only for
// symbol faces such as "Marlett", whose glyphs no text face can stand in for).
std::string ResolveFontFace(std::string_view wanted);

// A font of the given face (resolved as above), character height in pixels (negative, as
// the design gives it, already scaled) and weight. Grey-scale anti-aliasing: the keys are
// drawn on a translucent window, where ClearType's coloured fringes would show.
UniqueFont CreateDesignFont(std::string_view face, int height, bool bold);

// A font that every window using the same face, height and weight holds in common. Keys come
// in a handful of fonts, and each CreateFontA costs a font lookup at start-up.
using SharedFont = std::shared_ptr<const UniqueFont>;

// The font of a design (height in design pixels, scaled here to `dpi`; the colour is not part
// of a font): the one already in use when any window still holds it, otherwise a new one. It
// is deleted when its last holder lets go.
SharedFont AcquireDesignFont(const FontDesign& design, int dpi);

} // namespace pulsello
