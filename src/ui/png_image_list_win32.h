// A list of same-sized pictures with alpha, loaded from the PNG resources of a module and
// drawn with per-pixel translucency.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/component.h"
#include "ui/gdi_win32.h"
#include "ui/png_decoder.h"

namespace pulsello {

// The resource type under which the program stores its PNG pictures.
inline constexpr char kPngResourceType[] = "PNG";

class PngImageList : public Component {
public:
    // width and height in design pixels: the size every picture is drawn at (scaled).
    PngImageList(std::string name, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Appends the PNG resource of that name. A resource that is missing or cannot be decoded
    // raises Error and adds nothing.
    void AddResource(HMODULE module, const char* resourceName);
    void Add(RgbaImage image);

    // The decoded picture; empty (0 x 0) for a failed one.
    const RgbaImage& Image(int index) const { return entries_.at(index).image; }

    // Draws picture `index` into the rectangle, blended by its alpha. An index out of range
    // draws nothing.
    void Draw(HDC dc, int index, int x, int y, int width, int height) const;

private:
    struct Entry {
        RgbaImage image;
        UniqueBitmap bitmap; // premultiplied 32-bit DIB, as GdiAlphaBlend wants it
    };

    int width_;
    int height_;
    std::vector<Entry> entries_;
};

} // namespace pulsello
