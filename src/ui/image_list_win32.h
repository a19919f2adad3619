// A list of same-sized pictures with alpha, each drawn beforehand for every scale the keypad
// supports, taken from the bitmap resources of a module and drawn with per-pixel translucency.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/gdi_win32.h"

namespace pulsello {

// The DPIs, in ascending order, that every picture is drawn for: 100, 125, 150 and 200 %.
inline constexpr std::array<int, 4> kImageDpis = {96, 120, 144, 192};

class ImageList : public Component {
public:
    // width and height in design pixels (96 DPI): the size of every picture at 100 %.
    ImageList(std::string name, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Appends the picture stored as one BITMAP resource for each scale, named resourceName
    // followed by its width in pixels ("Enter32", "Enter40", ...): 32 bits, BI_RGB, alpha
    // premultiplied. When any of them is missing it raises Error and adds nothing.
    void AddResource(HMODULE module, const char* resourceName);

    // Draws picture `index` into the rectangle (device pixels), blended by its alpha: the
    // drawing made for that size; for a size that has none, the nearest larger drawing shrunk,
    // or the largest one stretched. An index out of range draws nothing.
    void Draw(HDC dc, int index, int x, int y, int width, int height) const;

private:
    struct Picture {
        std::string resourceName;
        int width = 0;
        int height = 0;
        // Loaded when first drawn: a keypad mostly stays at one scale, and the pictures of the
        // others would only take memory.
        mutable UniqueBitmap bitmap;
    };
    struct Entry {
        HMODULE module = nullptr;
        std::array<Picture, kImageDpis.size()> pictures;
    };

    static const Picture& PictureFor(const Entry& entry, int width, int height);

    int width_;
    int height_;
    std::vector<Entry> entries_;
};

} // namespace pulsello
